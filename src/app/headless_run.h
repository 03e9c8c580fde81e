#pragma once
// The headless runner: the engine on the headless backend, driven by an
// input script and the virtual clock, with the trace and the state dump.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "shell/records.h"

namespace quillo {

struct HeadlessOptions {
  std::string root;          // the game folder; empty: the current folder
  std::string command_line;  // the program's own argument (BaseDir, or "/" and VoiceDir)
  std::string input_file;
  std::string trace_file;
  std::string state_file;
  std::string output_dir;  // where relative screenshot names of the input script go; empty: the current folder
  bool autoplay = false;
  // With autoplay: once every scenario is finished, start them again in the
  // same order rather than leave, until the time limit.
  bool autoplay_loop = false;
  uint64_t max_ms = 600000;
  bool verbose = false;     // name the font the text is drawn in
  bool watch = false;       // read the game again when one of its scripts or pictures changes
  SettingChanges settings;  // the settings the command line gave (both runners take them)
  WarpRequest warp;         // where the command line starts the game (both runners), checked by CheckWarp
  // The run holds the game folder's lock: temporaries an earlier run left of
  // the files it replaces may be removed.
  bool holds_lock = false;
};

struct HeadlessResult {
  int exit_code = 0;
  uint64_t virtual_ms = 0;
  // "closed", "fatal" (a fatal message closed the window: exit code 1),
  // "quit", "max-ms" or "stuck"
  std::string ended;
};

// Whether the run plays by itself in a scratch folder of its own (autoplay
// without a folder prefix): it reads and changes none of the player's files.
bool PlaysInScratchFolder(const HeadlessOptions& options);

// Runs a game and prints a short summary to `out`; problems with the
// options or the input script go to `err` (exit code 2).
HeadlessResult RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quillo
