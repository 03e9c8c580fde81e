// The command line.

#include <gtest/gtest.h>

#include "app/options.h"
#include "core/bytes.h"
#include "shell/lifecycle.h"
#include "support/harness.h"

namespace quillo {
namespace {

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
}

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
    CopyField(h.e.settings.BaseDir, "old");
    ApplyCommandLine(h.e, c.line);
    EXPECT_STREQ(h.e.settings.BaseDir, c.base) << c.line;
    EXPECT_STREQ(h.e.settings.VoiceDir, c.voice) << c.line;
  }
}

}  // namespace
}  // namespace quillo
