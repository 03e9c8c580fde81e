// quillo: the program's entry point. It reads the command line and starts the
// engine on the chosen platform backend.

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/headless_run.h"
#include "app/lint.h"
#include "app/lsp/server.h"
#include "app/options.h"
#include "app/window_run.h"
#include "platform/close_signals.h"
#include "platform/font_lookup.h"
#include "platform/instance_lock.h"

namespace {

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  quillo::ProgramOptions o = quillo::ParseOptions(args);
  if (!o.error.empty()) {
    std::cerr << "quillo: " << o.error << "\n(quillo --help lists the options)\n";
    return 2;
  }
  if (o.help) {
    std::cout << quillo::UsageText();
    return 0;
  }
  if (o.version) {
    std::cout << quillo::VersionText() << "\n";
    return 0;
  }
  if (!o.lint_dir.empty()) return quillo::RunLint(o.lint_dir, std::cout, std::cerr);
  if (o.lsp) return quillo::lsp::RunServer(std::cin, std::cout);
  // Files named on the command line stay where they were named.
  o.run.input_file = Absolute(o.run.input_file);
  o.run.trace_file = Absolute(o.run.trace_file);
  o.run.state_file = Absolute(o.run.state_file);
  o.run.output_dir = Absolute(".");
  if (o.run.settings.font) {
    // Kept in the settings as the folder it was named from saw it.
    o.run.settings.font = Absolute(*o.run.settings.font);
    // Taken at once: the window looks for a font before the settings are read.
    if (!quillo::UseFontFile(*o.run.settings.font)) {
      std::cerr << "quillo: --font needs a font file; " << *o.run.settings.font << " is none\n";
      return 2;
    }
  }
  if (!o.game_dir.empty()) {
    std::error_code ec;
    std::filesystem::current_path(o.game_dir, ec);
    if (ec) {
      std::cerr << "quillo: cannot enter the game folder " << o.game_dir << ": " << ec.message() << "\n";
      return 2;
    }
  }
  // SIGTERM, SIGINT and SIGHUP close the window, so shut-down runs.
  quillo::WatchCloseSignals();
  if (!o.headless) return quillo::RunWindowed(o);
  // The headless runner takes the game folder's lock as the window does;
  // a run in a scratch folder of its own can lose nobody's progress and
  // plays beside any other copy.
  quillo::GameFolderLock lock;
  if (!quillo::PlaysInScratchFolder(o.run) && lock.Take(".") == quillo::GameFolderLock::Claim::kTaken) {
    std::cerr << "quillo: another copy is playing the game in " << lock.game_folder() << " already\n";
    return 2;
  }
  o.run.holds_lock = lock.held();
  o.run.verbose = o.verbose;
  quillo::HeadlessResult r = quillo::RunHeadless(o.run, std::cout, std::cerr);
  return r.exit_code;
}
