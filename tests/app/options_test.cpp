// The command line.

#include "app/options.h"

#include <gtest/gtest.h>

#include "core/bytes.h"
#include "shell/lifecycle.h"
#include "support/harness.h"

namespace quillo {
namespace {

// Parses argument lists and checks either the fields they fill or the exact error text, which is
// empty when the line is accepted. Most rules are held in tables of cases, with values just inside
// and just outside the ranges. Options for a run land in the nested run options, and lasting
// preferences in its settings, where a value not given stays unset. One test goes a step further
// and applies the single plain argument to an engine's folder settings.
TEST(Options, HeadlessRunnerOptions) {
  ProgramOptions o = ParseOptions({"--headless", "--game", "g", "--input", "in.txt", "--autoplay", "--trace", "t.jsonl",
                                   "--state", "s.json", "--max-ms", "1500", "save\\"});
  ASSERT_EQ(o.error, "");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.game_dir, "g");
  EXPECT_EQ(o.run.input_file, "in.txt");
  EXPECT_TRUE(o.run.autoplay);
  EXPECT_EQ(o.run.trace_file, "t.jsonl");
  EXPECT_EQ(o.run.state_file, "s.json");
  EXPECT_EQ(o.run.max_ms, 1500u);
  EXPECT_EQ(o.run.command_line, "save\\");
  EXPECT_FALSE(o.run.autoplay_loop);
  EXPECT_TRUE(ParseOptions({"--headless", "--autoplay-loop"}).run.autoplay_loop);
}

// The plain argument may stand before the options or after them, but a second one is an error.
TEST(Options, WindowOptionsAndTheOneArgumentAnywhere) {
  ProgramOptions o = ParseOptions({"save/", "--scale", "3", "--fullscreen", "--game", "g"});
  ASSERT_EQ(o.error, "");
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.run.command_line, "save/");
  EXPECT_NE(ParseOptions({"a/", "b/"}).error, "");
  EXPECT_EQ(ParseOptions({"--scale", "0"}).error, "--scale needs a whole number from 1 to 16");
}

TEST(Options, HowTheWindowIsPresented) {
  struct Case {
    std::vector<std::string> args;
    const char* renderer;
    bool verbose;
    const char* error;
  };
  // The renderer and verbose columns are compared only when no error is expected, so in the last
  // two rows they have no effect.
  const Case kCases[] = {
      {{}, "auto", false, ""},
      {{"--renderer", "software", "--verbose"}, "software", true, ""},
      {{"--renderer", "gpu"}, "gpu", false, ""},
      {{"--renderer", "opengl"}, "opengl", false, "--renderer needs software or gpu"},
      {{"--renderer"}, "auto", false, "--renderer needs a value"},
  };
  for (const Case& c : kCases) {
    ProgramOptions o = ParseOptions(c.args);
    EXPECT_EQ(o.error, c.error);
    if (o.error.empty()) {
      EXPECT_EQ(o.renderer, c.renderer);
      EXPECT_EQ(o.verbose, c.verbose);
    }
  }
}

TEST(Options, Mistakes) {
  EXPECT_EQ(ParseOptions({"--max-ms", "soon"}).error, "--max-ms needs a number of milliseconds");
  EXPECT_EQ(ParseOptions({"--game"}).error, "--game needs a value");
  EXPECT_EQ(ParseOptions({"--frobnicate"}).error, "unknown option --frobnicate");
  EXPECT_TRUE(ParseOptions({"--help"}).help);
}

// These options are kept apart from the plain fields: --scale and --fullscreen fill `scale` and
// `fullscreen` as well as the settings checked here.
TEST(Options, SettingsKeptForTheNextStart) {
  ProgramOptions o = ParseOptions({"--music-volume", "40", "--voice-volume", "0", "--effects-volume", "100",
                                   "--history", "500", "--auto-speed", "9", "--scale", "2", "--fullscreen"});
  ASSERT_EQ(o.error, "");
  const SettingChanges& s = o.run.settings;
  EXPECT_EQ(s.music_volume, 40);
  // 0 is a real value, to be told apart from an option that was not given.
  EXPECT_EQ(s.voice_volume, 0);
  EXPECT_EQ(s.effects_volume, 100);
  EXPECT_EQ(s.history_pages, 500);
  EXPECT_EQ(s.auto_speed, 9);
  EXPECT_EQ(s.window_scale, 2);
  EXPECT_EQ(s.fullscreen, true);
  // --windowed stores false instead of leaving the setting unset, so it can turn off a full screen
  // kept from before.
  EXPECT_EQ(ParseOptions({"--windowed"}).run.settings.fullscreen, false);
  EXPECT_EQ(ParseOptions({"--text-speed", "0"}).run.settings.text_speed, 0);
  EXPECT_EQ(ParseOptions({"--text-speed", "7"}).run.settings.text_speed, 7);
  EXPECT_EQ(ParseOptions({"--text", "pixel"}).run.settings.sharp_text, false);
  EXPECT_EQ(ParseOptions({"--text", "sharp"}).run.settings.sharp_text, true);
  EXPECT_FALSE(ParseOptions({}).run.settings.music_volume.has_value()) << "only what is given changes";
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Most rows are one step outside the range: 101 over 100, 199 under 200, 11 over 10. "-1" after
  // an option is read as its value, so the complaint is about the range and not about a missing
  // value. A word such as "half" gets the same message as a number out of range.
  const Case kCases[] = {
      {{"--music-volume", "101"}, "--music-volume needs a whole number from 0 to 100"},
      {{"--voice-volume", "-1"}, "--voice-volume needs a whole number from 0 to 100"},
      {{"--effects-volume", "half"}, "--effects-volume needs a whole number from 0 to 100"},
      {{"--history", "199"}, "--history needs a whole number of pages from 200 to 2000"},
      {{"--auto-speed", "11"}, "--auto-speed needs a whole number from 1 to 10"},
      {{"--text-speed", "11"}, "--text-speed needs a whole number from 0 to 10"},
      {{"--text-speed", "-1"}, "--text-speed needs a whole number from 0 to 10"},
      {{"--music-volume"}, "--music-volume needs a value"},
      {{"--text", "smooth"}, "--text needs pixel or sharp"},
  };
  for (const Case& c : kCases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

// An option given twice is no mistake: the last one given wins, as it does
// for a pair of opposites.
TEST(Options, TheLastOfARepeatedOptionWins) {
  struct Case {
    std::vector<std::string> args;
    int scale;
    bool fullscreen;
    const char* game;
    uint64_t max_ms;
  };
  // The untouched columns show the defaults: scale 0, no game folder and 600000 ms. Both spellings
  // count as the same option, so in the second row 2, then 5, then 4 leaves 4.
  const Case kCases[] = {
      {{"--scale", "2", "--scale", "3"}, 3, false, "", 600000},
      {{"--scale=2", "--scale", "5", "--scale=4"}, 4, false, "", 600000},
      {{"--game", "a", "--game", "b"}, 0, false, "b", 600000},
      {{"--max-ms", "10", "--max-ms", "20"}, 0, false, "", 20},
      {{"--fullscreen", "--windowed"}, 0, false, "", 600000},
      {{"--windowed", "--fullscreen"}, 0, true, "", 600000},
      {{"--fullscreen", "--fullscreen"}, 0, true, "", 600000},
  };
  for (const Case& c : kCases) {
    ProgramOptions o = ParseOptions(c.args);
    std::string line;
    // The arguments joined into one line, to name the failing row.
    for (const std::string& a : c.args) line += a + " ";
    ASSERT_EQ(o.error, "") << line;
    EXPECT_EQ(o.scale, c.scale) << line;
    // An unset setting counts as false here, so the rows without a window option expect the same
    // as the --windowed one.
    EXPECT_EQ(o.run.settings.fullscreen.value_or(false), c.fullscreen) << line;
    EXPECT_EQ(o.game_dir, c.game) << line;
    EXPECT_EQ(o.run.max_ms, c.max_ms) << line;
  }
  ProgramOptions v = ParseOptions({"--music-volume", "10", "--music-volume", "90"});
  ASSERT_EQ(v.error, "");
  EXPECT_EQ(v.run.settings.music_volume, 90);
  // Each value given is still checked.
  EXPECT_EQ(ParseOptions({"--scale", "0", "--scale", "3"}).error, "--scale needs a whole number from 1 to 16");
}

// A single dash starts a plain argument, so "-saves/" is kept whole, and "x" after it is one
// argument too many. The -h in the next test is an exception.
TEST(Options, OnlyTwoDashesMarkAnOption) {
  EXPECT_EQ(ParseOptions({"-saves/"}).run.command_line, "-saves/");
  EXPECT_EQ(ParseOptions({"--game=g"}).game_dir, "g");
  EXPECT_EQ(ParseOptions({"-saves/", "x"}).error.rfind("one argument at most", 0), 0u);
}

TEST(Options, HelpAndVersion) {
  EXPECT_TRUE(ParseOptions({"-h"}).help);
  EXPECT_TRUE(ParseOptions({"--version"}).version);
  // Finding the text at position 0 means it starts so; the version number after it is left open.
  EXPECT_EQ(VersionText().rfind("quillo ", 0), 0u);
  std::string help = UsageText();
  for (const char* option : {"--game DIR", "--music-volume N", "--headless", "--lint DIR", "--version", "ARGUMENT"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(Options, TheLanguageServer) {
  EXPECT_TRUE(ParseOptions({"--lsp"}).lsp);
  EXPECT_FALSE(ParseOptions({}).lsp);
  EXPECT_TRUE(ParseOptions({"--lsp"}).error.empty());
  EXPECT_NE(UsageText().find("--lsp"), std::string::npos);
}

// A leading slash sends the rest to the voice folder, without the slash: "/voice\" gives "voice\"
// and an empty base. Any other line becomes the base folder as it stands, and "C:\game\" keeps its
// closing backslash.
TEST(CommandLine, AFolderPrefixOrASlashAndTheVoiceFolder) {
  struct Case {
    const char* line;
    const char* base;
    const char* voice;
  };
  const Case kCases[] = {
      {"/voice\\", "", "voice\\"},
      {"C:\\game\\", "C:\\game\\", ""},
      {"save", "save", ""},
      {"", "", ""},
  };
  for (const Case& c : kCases) {
    test::Harness h;
    // The old value shows that the base folder is overwritten even when the result is empty, as
    // for the voice and the empty lines.
    CopyField(h.e.settings.BaseDir, "old");
    ApplyCommandLine(h.e, c.line);
    EXPECT_STREQ(h.e.settings.BaseDir, c.base) << c.line;
    EXPECT_STREQ(h.e.settings.VoiceDir, c.voice) << c.line;
  }
}

// Where the game starts: the script and label as given (checked against the
// game folder later), the scenario, the flags in the line's order.
TEST(Options, WarpScenarioAndFlags) {
  using Flags = std::vector<std::pair<int, int32_t>>;
  struct Case {
    std::vector<std::string> args;
    const char* script;
    const char* label;
    // -1 stands for no scenario given, since 0 is a valid one.
    int scenario;
    Flags flags, flags2;
    const char* error;
  };
  // The limits are tried from both sides: flag 79 is taken and 80 refused, the value 2147483647
  // fits 32 bits and 2147483648 does not. Values may be negative, flag numbers may not. "1=2=3"
  // fails because what follows the first equals sign is no whole number. --scenario is refused
  // without --warp, even when its number is in range.
  const Case kCases[] = {
      {{}, "", "", -1, {}, {}, ""},
      {{"--warp", "inga.plt:LOOK__20"}, "inga.plt", "LOOK__20", -1, {}, {}, ""},
      {{"--warp", "trap.plt"}, "trap.plt", "", -1, {}, {}, ""},
      {{"--warp", "choices.plt:FOREST__", "--scenario", "0"}, "choices.plt", "FOREST__", 0, {}, {}, ""},
      {{"--flag", "3=7", "--flag2", "79=-2", "--flag", "0=2147483647", "--flag", "3=1"},
       "",
       "",
       -1,
       {{3, 7}, {0, 2147483647}, {3, 1}},
       {{79, -2}},
       ""},
      {{"--warp", ":START___"}, "", "", -1, {}, {}, "--warp needs SCRIPT or SCRIPT:LABEL"},
      {{"--warp"}, "", "", -1, {}, {}, "--warp needs a value"},
      {{"--warp", "x.plt", "--scenario", "5"}, "", "", -1, {}, {}, "--scenario needs a whole number from 0 to 4"},
      {{"--scenario", "1"}, "", "", -1, {}, {}, "--scenario goes with --warp"},
      {{"--flag", "80=1"}, "", "", -1, {}, {}, "--flag needs N=V: a flag from 0 to 79 and a whole number"},
      {{"--flag", "-1=1"}, "", "", -1, {}, {}, "--flag needs N=V: a flag from 0 to 79 and a whole number"},
      {{"--flag", "3"}, "", "", -1, {}, {}, "--flag needs N=V: a flag from 0 to 79 and a whole number"},
      {{"--flag", "3=x"}, "", "", -1, {}, {}, "--flag needs N=V: a flag from 0 to 79 and a whole number"},
      {{"--flag", "3=2147483648"}, "", "", -1, {}, {}, "--flag needs N=V: a flag from 0 to 79 and a whole number"},
      {{"--flag2", "1=2=3"}, "", "", -1, {}, {}, "--flag2 needs N=V: a flag from 0 to 79 and a whole number"},
  };
  for (const Case& c : kCases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    ProgramOptions o = ParseOptions(c.args);
    EXPECT_EQ(o.error, c.error) << line;
    // A refused line is checked for its message only; the other columns of those rows are fillers.
    if (!o.error.empty()) continue;
    EXPECT_EQ(o.run.warp.script, c.script) << line;
    EXPECT_EQ(o.run.warp.label, c.label) << line;
    EXPECT_EQ(o.run.warp.scenario, c.scenario) << line;
    EXPECT_EQ(o.run.warp.flags, c.flags) << line;
    EXPECT_EQ(o.run.warp.flags2, c.flags2) << line;
  }
}

}  // namespace
}  // namespace quillo
