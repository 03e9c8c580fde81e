#include "app/window_run.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "app/start_run.h"
#include "app/warp.h"
#include "core/bytes.h"
#include "core/engine.h"
#include "platform/file_store.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/single_instance.h"
#include "platform/trace.h"
#include "shell/entry.h"

namespace quillo {

namespace {

// Without a game folder the start screen chooses one, which becomes the
// current folder as --game's does; then the game starts as if named so.
// Nothing: go on; otherwise the exit code.
std::optional<int> StartWithoutGame(const ProgramOptions& o, Trace& trace) {
  if (!o.run.trace_file.empty() && !trace.OpenFile(o.run.trace_file)) {
    std::cerr << "quillo: cannot write the trace file " << o.run.trace_file << "\n";
    return 2;
  }
  std::string error;
  std::optional<std::string> game = ChooseGame(o, trace, error);
  if (!error.empty()) {
    std::cerr << error << "\n";
    return 1;
  }
  if (!game) {
    // Closed: the program leaves as from the game's exit.
    if (!o.run.trace_file.empty() && !trace.CloseFile()) {
      std::cerr << "quillo: cannot write the trace file " << o.run.trace_file << "\n";
      return 2;
    }
    return 0;
  }
  std::error_code ec;
  std::filesystem::current_path(*game, ec);
  if (ec) {
    std::cerr << "quillo: cannot enter the game folder " << *game << ": " << ec.message() << "\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int RunWindowed(const ProgramOptions& o) {
  Trace trace;
  bool chosen = WantsStartScreen(o);
  if (chosen) {
    if (std::optional<int> code = StartWithoutGame(o, trace)) return *code;
  }
  // A start the game folder cannot give is refused before anything opens.
  WarpRequest warp = o.run.warp;
  if (std::string why = CheckWarp("", warp); !why.empty()) {
    std::cerr << "quillo: " << why << "\n";
    return 2;
  }
  // One copy plays a game folder: a second one brings the first to the
  // front and leaves before it creates anything.
  SingleInstance instance;
  if (!instance.Claim(".")) {
    std::cerr << "quillo: another copy is playing the game in " << instance.game_folder() << " already"
              << (instance.raised() ? ": it was brought to the front" : " (without a window to bring to the front)")
              << "\n";
    return 0;
  }

  DiskFileStore files;
  files.SweepStaleTemporaries(instance.held());
  if (!chosen && !o.run.trace_file.empty() && !trace.OpenFile(o.run.trace_file)) {
    std::cerr << "quillo: cannot write the trace file " << o.run.trace_file << "\n";
    return 2;
  }
  SdlOptions sdl;
  sdl.scale = o.scale;
  sdl.fullscreen = o.fullscreen;
  if (!o.soundfont.empty()) sdl.soundfont = o.soundfont;
  sdl.instance = &instance;
  sdl.renderer = o.renderer;
  sdl.verbose = o.verbose;
  sdl.watch = o.run.watch;
  SdlPlatform platform(files, trace, sdl);
  std::string error;
  if (!platform.Open(error)) {
    std::cerr << error << "\n";
    return 1;
  }
  auto engine = std::make_unique<Engine>(platform);
  RequestWarp(*engine, warp);
  OpenMainWindow(*engine, o.run.command_line, o.run.settings);
  // The list of the games played is written (and flushed to the disk) beside
  // the game's start, not in its way.
  std::error_code here_unknown;
  std::thread remember(RememberPlayedGame, std::filesystem::current_path(here_unknown).string());
  platform.SetScreenshotPrefix(std::string(FieldText(engine->settings.BaseDir)));
  int code = platform.Run();
  remember.join();
  if (!o.run.trace_file.empty() && !trace.CloseFile()) {
    std::cerr << "quillo: cannot write the trace file " << o.run.trace_file << "\n";
    return 2;
  }
  return code;
}

}  // namespace quillo
