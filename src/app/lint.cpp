/*
 * Turns a game folder into a sorted list of findings and an exit code. RunLint first makes sure
 * that the folder and its start script exist, then LintGame gathers the script names and hands
 * them to the linter, which reads through a FileStore. LintScripts enters at that last step with a
 * store and names of the caller's choosing.
 */
#include "app/lint.h"

#include <algorithm>
#include <ostream>
#include <system_error>

#include "app/lint/script_lint.h"
#include "app/lint/text.h"
#include "platform/file_store.h"
#include "shell/lifecycle.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::vector<LintFinding> LintScripts(FileStore& files, const std::vector<std::string>& scripts) {
  return lint::Linter(files, "").Run(scripts);
}

std::vector<LintFinding> LintGame(const std::filesystem::path& folder) {
  std::vector<std::string> scripts;
  std::error_code ec;
  for (const fs::directory_entry& d : fs::directory_iterator(folder, ec)) {
    // An entry whose type can't be read counts as no regular file and is passed over.
    std::error_code ignored;
    std::string name = d.path().filename().string();
    if (d.is_regular_file(ignored) && name.size() > 4 && lint::Lower(name.substr(name.size() - 4)) == ".plt") {
      scripts.push_back(name);
    }
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(scripts.begin(), scripts.end());
  // The store names the files it finds below its folder as "folder/name".
  std::string root = folder.string();
  DiskFileStore files(root);
  std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
  return lint::Linter(files, prefix).Run(scripts);
}

int RunLint(const std::string& folder, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    err << "quillo: --lint: " << folder << " is no folder\n";
    return 2;
  }
  DiskFileStore files(folder);
  if (!files.Size(files.Resolve(kStartScript))) {
    err << "quillo: --lint: " << folder << " holds no start script " << kStartScript << "\n";
    return 2;
  }
  std::vector<LintFinding> findings = LintGame(folder);
  for (const LintFinding& f : findings) out << f.file << ":" << f.line << ": " << f.reason << "\n";
  out.flush();
  return findings.empty() ? 0 : 1;
}

}  // namespace quillo
