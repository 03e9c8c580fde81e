#include "app/options.h"

#include <charconv>

namespace quillo {

const char kUsage[] =
    "usage: quillo [options] [ARGUMENT]\n"
    "\n"
    "Plays the game in the current folder (or the one --game names).\n"
    "ARGUMENT keeps its old meaning: a folder prefix for the configuration,\n"
    "save and log files, or \"/\" followed by the folder prefix of the voices.\n"
    "\n"
    "  --game DIR      play the game in DIR (it becomes the current folder)\n"
    "  --scale N       the window shows the picture N times its size (default: as large as fits)\n"
    "  --fullscreen    start in full screen (Alt+Enter or F11 switch)\n"
    "  --soundfont F   the General MIDI soundfont for MIDI music\n"
    "  --renderer R    present the window through \"software\" or \"gpu\" (default: the faster one here)\n"
    "  --verbose       say how the window is presented\n"
    "  --trace FILE    write every platform call as JSON lines (docs/trace.md)\n"
    "  --headless      run without a window, on a virtual clock\n"
    "  --input FILE    headless: the input script to play (docs/input-script.md)\n"
    "  --autoplay      headless: when the input script is done, play on by itself\n"
    "  --state FILE    headless: write the engine's records at the end (docs/state.md)\n"
    "  --max-ms N      headless: stop after N virtual milliseconds (default 600000)\n"
    "  --lint DIR      check the game in DIR for lines the engine would read otherwise\n"
    "                  than meant; prints FILE:LINE: reason, exits 1 when it finds any\n"
    "  --help          show this text\n";

ProgramOptions ParseOptions(const std::vector<std::string>& args) {
  ProgramOptions o;
  std::string positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        o.error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--scale") {
      std::string n;
      if (!value(n)) break;
      auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), o.scale);
      if (ec != std::errc() || p != n.data() + n.size() || o.scale < 1 || o.scale > 16) {
        o.error = "--scale needs a whole number from 1 to 16";
        break;
      }
    } else if (a == "--soundfont") {
      if (!value(o.soundfont)) break;
    } else if (a == "--renderer") {
      if (!value(o.renderer)) break;
      if (o.renderer != "software" && o.renderer != "gpu") {
        o.error = "--renderer needs software or gpu";
        break;
      }
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--autoplay") {
      o.run.autoplay = true;
    } else if (a == "--game") {
      if (!value(o.game_dir)) break;
    } else if (a == "--lint") {
      if (!value(o.lint_dir)) break;
    } else if (a == "--input") {
      if (!value(o.run.input_file)) break;
    } else if (a == "--trace") {
      if (!value(o.run.trace_file)) break;
    } else if (a == "--state") {
      if (!value(o.run.state_file)) break;
    } else if (a == "--max-ms") {
      std::string n;
      if (!value(n)) break;
      auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), o.run.max_ms);
      if (ec != std::errc() || p != n.data() + n.size()) {
        o.error = "--max-ms needs a number of milliseconds";
        break;
      }
    } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      o.error = "unknown option " + a;
      break;
    } else if (!positional.empty()) {
      o.error = "one argument at most (a folder prefix, or / and the voice folder); also got " + a;
      break;
    } else {
      positional = a;
    }
  }
  o.run.command_line = positional;
  return o;
}

}  // namespace quillo
