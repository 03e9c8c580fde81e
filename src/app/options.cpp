/*
 * Turns the program's arguments into a ProgramOptions by way of CLI11. A Grammar registers the
 * options when it is built and ties each to the ProgramOptions it is given, so parsing writes
 * straight into that object, which must outlive the Grammar's use. Callbacks refuse a value by
 * throwing CLI::ValidationError; ParseOptions catches it and keeps its text in `error`, where its
 * own checks on leftover words put theirs as well. UsageText builds the same grammar for its help
 * text, so help and parser stay in agreement.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>

#include "core/records.h"
#include "platform/platform.h"

namespace quillo {
namespace {

#ifndef QUILLO_VERSION
// VersionText joins this to a string literal by placing them side by side, so a build that defines
// it must give a quoted string.
#define QUILLO_VERSION "0"
#endif

// A whole number from the command line, or a refusal in the words given.
int Number(const std::string& text, int lo, int hi, const std::string& refusal) {
  int n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars stops at the first character it cannot use, so the end pointer must have reached
  // the end of the text: "12x" is refused, and so are an empty text and "+5". A number too large
  // for int is caught by `ec`, one outside `lo` to `hi` by the last two tests.
  if (ec != std::errc() || p != text.data() + text.size() || n < lo || n > hi) throw CLI::ValidationError(refusal);
  return n;
}

// The command line's grammar; the values land in `o`.
struct Grammar {
  CLI::App app{
      "Plays a visual-novel game of the old 640x480 Windows engine: the game in the current\n"
      "folder, or the one --game names. Without either, the window opens on a start screen\n"
      "that chooses one.",
      "quillo"};
  // CLI11 writes the one argument here, and ParseOptions may fill it from the leftover words
  // instead; it is copied to `command_line` before the Grammar goes.
  std::string positional;

  // TakenEachTime must come last, since it changes just the options registered by then. The order
  // of the other calls is the order in which options are added.
  explicit Grammar(ProgramOptions& o) {
    General();
    Playing(o);
    Settings(o);
    Headless(o);
    Authors(o);
    TakenEachTime();
  }

 private:
  static constexpr const char* kPlay = "Playing";
  static constexpr const char* kSettings = "Settings (kept for the next start)";
  static constexpr const char* kHeadless = "Without a window";
  static constexpr const char* kAuthors = "For authors";

  void Text(const char* name, std::string& into, const char* type, const char* what, const char* group) {
    app.add_option(name, into, what)->type_name(type)->group(group);
  }
  void Flag(const char* name, bool& into, const char* what, const char* group) {
    app.add_flag(name, into, what)->group(group);
  }
  // A whole number from `lo` to `hi`, handed to `store`.
  template <typename Store>
  void Whole(const char* name, int lo, int hi, std::string refusal, const char* what, const char* group, Store store) {
    // The value is taken as text so that a bad number is refused in the caller's words and not in
    // CLI11's. The lambda copies the limits, the refusal and `store`, because it runs during
    // parsing, long after this call has returned.
    app.add_option_function<std::string>(
           name, [=](const std::string& v) { store(Number(v, lo, hi, refusal)); }, what)
        ->type_name("N")
        ->group(group);
  }

  // Help, version, the footer and the one argument.
  void General() {
    app.set_help_flag("-h,--help", "show this text and leave");
    app.set_version_flag("--version", VersionText(), "show the program's version and leave");
    app.allow_extras();  // extra words are told apart below, in our own words
    app.get_formatter()->column_width(26);
    app.footer(
        "ARGUMENT keeps its old meaning: a folder prefix for the configuration, save and log\n"
        "files (relative to the game folder), or \"/\" followed by the folder prefix of the voices.\n"
        "Settings given here are kept for the next start, beside config.qlx; F1 changes them too.\n"
        "Keys, the game controller and the files: man quillo, or the README.");
    app.add_option("ARGUMENT", positional, "a folder prefix, or / and the voice folder")->type_name("");
  }

  // --font belongs to the settings group; it is added here, in its old place.
  void Playing(ProgramOptions& o) {
    Text("--game", o.game_dir, "DIR", "play the game in DIR (it becomes the current folder)", kPlay);
    Text("--soundfont", o.soundfont, "FILE", "the General MIDI soundfont for MIDI music", kPlay);
    app.add_option_function<std::string>(
           "--renderer",
           [&o](const std::string& v) {
             // Thrown inside the parse, this ends it at once, and its text becomes the program's
             // error message.
             if (v != "software" && v != "gpu") throw CLI::ValidationError("--renderer needs software or gpu");
             o.renderer = v;
           },
           "present the window through software or gpu (default: the faster one here)")
        ->type_name("R")
        ->group(kPlay);
    app.add_option_function<std::string>(
           "--font", [&o](const std::string& v) { o.run.settings.font = v; },
           "draw the text in the font FILE (default: the installed Japanese gothic)")
        ->type_name("FILE")
        ->group(kSettings);
    Flag("--verbose", o.verbose, "say how the window is presented and which font draws the text", kPlay);
    Flag("--watch", o.run.watch, "read the scripts and pictures again when they change (Shift+R: at once)", kPlay);
    Text("--trace", o.run.trace_file, "FILE", "write every platform call as JSON lines (docs/trace.md)", kPlay);
  }

  void Settings(ProgramOptions& o) {
    // `s` names a member of `o`, not a local copy, so callbacks holding it remain valid after this
    // function returns.
    SettingChanges& s = o.run.settings;
    Whole("--scale", 1, 16, "--scale needs a whole number from 1 to 16",
          "the window shows the picture N times its size (default: as large as fits)", kSettings, [&o](int n) {
            // The number goes to two places: `scale` in the program's options, and `window_scale`
            // among the setting changes.
            o.scale = n;
            o.run.settings.window_scale = n;
          });
    app.add_flag_callback(
           "--fullscreen",
           [&o] {
             o.fullscreen = true;
             o.run.settings.fullscreen = true;
           },
           "play in full screen (Alt+Enter or F11 switch for this run)")
        ->group(kSettings);
    app.add_flag_callback(
           "--windowed", [&o] { o.run.settings.fullscreen = false; }, "play in a window")
        ->group(kSettings);
    app.add_option_function<std::string>(
           "--text",
           [&s](const std::string& v) {
             if (v != "pixel" && v != "sharp") throw CLI::ValidationError("--text needs pixel or sharp");
             // The check above leaves two possible words, so one comparison decides: "sharp" gives
             // true, "pixel" false.
             s.sharp_text = v == "sharp";
           },
           "draw the text as the picture's pixels, or sharp at the window's size (default: sharp)")
        ->type_name("HOW")
        ->group(kSettings);
    Whole("--music-volume", 0, 100, "--music-volume needs a whole number from 0 to 100",
          "the music's volume in percent", kSettings, [&s](int n) { s.music_volume = n; });
    Whole("--voice-volume", 0, 100, "--voice-volume needs a whole number from 0 to 100",
          "the voices' volume in percent", kSettings, [&s](int n) { s.voice_volume = n; });
    Whole("--effects-volume", 0, 100, "--effects-volume needs a whole number from 0 to 100",
          "the sound effects' volume in percent", kSettings, [&s](int n) { s.effects_volume = n; });
    // The refusal is built from the same constants as the limits, so it follows them when they
    // change.
    Whole("--history", kMinHistoryPages, kMaxHistoryPages,
          "--history needs a whole number of pages from " + std::to_string(kMinHistoryPages) + " to " +
              std::to_string(kMaxHistoryPages),
          "pages the text history keeps (mouse wheel up shows it)", kSettings, [&s](int n) { s.history_pages = n; });
    // The refusal and the help text spell the limits out here and for --text-speed, so both texts
    // must be edited along with the constants.
    Whole("--auto-speed", kMinAutoSpeed, kMaxAutoSpeed, "--auto-speed needs a whole number from 1 to 10",
          "how soon auto-advance turns the page, 1 slow to 10 fast", kSettings, [&s](int n) { s.auto_speed = n; });
    Whole("--text-speed", 0, kMaxTextSpeed, "--text-speed needs a whole number from 0 to 10",
          "how fast a page's characters appear, 1 slow to 10 fast; 0 the whole page at once", kSettings,
          [&s](int n) { s.text_speed = n; });
  }

  void Headless(ProgramOptions& o) {
    Flag("--headless", o.headless, "run without a window, on a virtual clock", kHeadless);
    Text("--input", o.run.input_file, "FILE", "the input script to play (docs/input-script.md)", kHeadless);
    Flag("--autoplay", o.run.autoplay, "when the input script is done, play on by itself (afresh, in a scratch folder)",
         kHeadless);
    Flag("--autoplay-loop", o.run.autoplay_loop,
         "autoplay that starts every scenario again once all are finished, to the time limit", kHeadless);
    Text("--state", o.run.state_file, "FILE", "write the engine's records at the end (docs/state.md)", kHeadless);
    app.add_option_function<std::string>(
           "--max-ms",
           [&o](const std::string& v) {
             // The number is parsed straight into `max_ms`, whose type sets the range. "5000ms" is
             // refused because parsing stops at the "m", before the end of the text.
             auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.run.max_ms);
             if (ec != std::errc() || p != v.data() + v.size()) {
               throw CLI::ValidationError("--max-ms needs a number of milliseconds");
             }
           },
           "stop after N virtual milliseconds (default 600000)")
        ->type_name("N")
        ->group(kHeadless);
  }

  void Authors(ProgramOptions& o) {
    Text("--lint", o.lint_dir, "DIR",
         "check the game in DIR for lines the engine would read otherwise\n"
         "                          than meant: FILE:LINE: reason for each; exit code 1 when any",
         kAuthors);
    Flag("--lsp", o.lsp, "serve the check to an editor: the Language Server Protocol on stdin and stdout", kAuthors);
    WarpRequest& w = o.run.warp;
    app.add_option_function<std::string>(
           "--warp",
           [&w](const std::string& v) {
             // The first colon splits the value: "A.PLT:start" gives script "A.PLT" and label
             // "start". Without a colon, substr with npos takes the whole text and the label stays
             // empty; ":start" is refused for its empty script.
             size_t colon = v.find(':');
             w.script = v.substr(0, colon);
             w.label = colon == std::string::npos ? std::string() : v.substr(colon + 1);
             if (w.script.empty()) throw CLI::ValidationError("--warp needs SCRIPT or SCRIPT:LABEL");
           },
           "start straight in the scenario of SCRIPT, at LABEL (default: its start)")
        ->type_name("SCRIPT[:LABEL]")
        ->group(kAuthors);
    // The upper limit follows kScenarioCount, but the texts name 4 outright and have to be changed
    // with it.
    Whole("--scenario", 0, kScenarioCount - 1, "--scenario needs a whole number from 0 to 4",
          "the scenario (0-4) a --warp script outside the title menu plays in", kAuthors,
          [&w](int n) { w.scenario = n; });
    FlagValue("--flag", w.flags, "set flags[N] to V before the script runs (repeatable)");
    FlagValue("--flag2", w.flags2, "set flags2[N] to V before the script runs (repeatable)");
  }

  // N=V, N a flag's index and V a whole number, added to `into` each time given.
  void FlagValue(const char* name, std::vector<std::pair<int, int32_t>>& into, const char* what) {
    // Built once and copied into the callback, since this local is gone when parsing starts;
    // `into` is held by reference and has to live on in the ProgramOptions.
    std::string refusal =
        std::string(name) + " needs N=V: a flag from 0 to " + std::to_string(kFlagCount - 1) + " and a whole number";
    app.add_option_function<std::string>(
           name,
           [&into, refusal](const std::string& v) {
             size_t eq = v.find('=');
             if (eq == std::string::npos) throw CLI::ValidationError(refusal);
             // Both halves go through Number, so "3=-5" adds the pair (3, -5), while "3=4=5" is
             // refused because "4=5" is not a whole number.
             int n = Number(v.substr(0, eq), 0, kFlagCount - 1, refusal);
             int value = Number(v.substr(eq + 1), INT32_MIN, INT32_MAX, refusal);
             // Reached only when both numbers have passed. Pairs are kept in the order given, and
             // a flag named twice leaves two entries.
             into.emplace_back(n, value);
           },
           what)
        ->type_name("N=V")
        ->group(kAuthors);
  }

  void TakenEachTime() {
    // An option given more than once is taken as often as it is given, in the
    // line's order, each value checked: the last one wins, for a pair of
    // opposites (--fullscreen, --windowed) as well.
    for (CLI::Option* option : app.get_options()) {
      if (option->get_lnames().empty()) continue;  // the one argument
      option->trigger_on_parse();
    }
  }
};

}  // namespace

std::string VersionText() { return "quillo " QUILLO_VERSION; }

std::string UsageText() {
  // This object exists only to give the options something to be tied to; nothing is parsed into
  // it.
  ProgramOptions o;
  Grammar g(o);
  return g.app.help();
}

// Returns at the first problem with `error` set, and options read before it may already be filled
// in, so a caller has to look at `error` before using the rest.
ProgramOptions ParseOptions(const std::vector<std::string>& args) {
  ProgramOptions o;
  Grammar g(o);
  // CLI11 reads the arguments from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // The narrower exceptions are caught before CLI::ParseError, their base class; in the other
  // order, asking for help or the version would be reported as an error.
  try {
    g.app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    o.help = true;
    return o;
  } catch (const CLI::CallForVersion&) {
    o.version = true;
    return o;
  } catch (const CLI::ArgumentMismatch& e) {
    // An option at the end of the line without its value.
    std::string what = e.what();
    // What stands before the first colon is the option's name, so a message starting "--game:"
    // becomes "--game needs a value".
    o.error = what.substr(0, what.find(':')) + " needs a value";
    return o;
  } catch (const CLI::ParseError& e) {
    o.error = e.what();
    return o;
  }
  // Only "--" marks an option, as it always did: anything else is the one argument.
  bool taken = !g.positional.empty();
  for (const std::string& extra : g.app.remaining()) {
    // A bare "--" is too short for this test, and a word with a single dash such as "-x" does not
    // match it, so "-x" counts as the argument.
    if (extra.size() > 2 && extra.compare(0, 2, "--") == 0) {
      o.error = "unknown option " + extra;
      return o;
    }
    // True from the start when CLI11 has already filled `positional`; then a single leftover word
    // is one too many.
    if (taken) {
      o.error = "one argument at most (a folder prefix, or / and the voice folder); also got " + extra;
      return o;
    }
    g.positional = extra;
    taken = true;
  }
  o.run.command_line = g.positional;
  // A scenario below 0 stands for one that was not given, as --scenario itself accepts nothing
  // under 0. The check waits until here because the two options may come in either order.
  if (o.run.warp.scenario >= 0 && o.run.warp.script.empty()) o.error = "--scenario goes with --warp";
  return o;
}

}  // namespace quillo
