#pragma once
// The program's command line.

#include <string>
#include <vector>

#include "app/headless_run.h"

namespace quillo {

struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string game_dir;  // empty: stay in the current folder
  int scale = 0;         // the window's scale; 0: the largest that fits (or as the settings say)
  bool fullscreen = false;
  std::string soundfont;          // empty: Debian's default General MIDI soundfont
  std::string lint_dir;           // not empty: check the game there instead of playing
  bool lsp = false;               // serve the check to an editor on stdin and stdout instead of playing
  std::string renderer = "auto";  // how the window is presented: auto, software or gpu
  bool verbose = false;           // say how the window is presented
  HeadlessOptions run;            // run.command_line: the program's own argument; run.settings: the settings given
  std::string error;              // empty when the line was understood
};

ProgramOptions ParseOptions(const std::vector<std::string>& args);

// What --help prints.
std::string UsageText();
// What --version prints.
std::string VersionText();

}  // namespace quillo
