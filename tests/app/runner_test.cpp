// The headless runner end to end, on the demo game and on small folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless_run.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillo-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Put(const std::string& name, const std::string& bytes) { std::ofstream(dir_ / name, std::ios::binary) << bytes; }

  HeadlessResult RunIn(const fs::path& game, HeadlessOptions o = {}) {
    o.root = game.string();
    o.trace_file = (dir_ / "trace.jsonl").string();
    o.state_file = (dir_ / "state.json").string();
    std::ostringstream out, err;
    HeadlessResult r = RunHeadless(o, out, err);
    summary_ = out.str();
    errors_ = err.str();
    return r;
  }
  std::string Trace() { return ReadFile(dir_ / "trace.jsonl"); }
  std::string State() { return ReadFile(dir_ / "state.json"); }

  fs::path dir_;
  std::string summary_, errors_;
};

TEST_F(Runner, TheDemoGamePlaysToItsEnd) {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  ASSERT_NE(game, nullptr) << "the tests are run by CTest, which names the demo folder";
  HeadlessOptions o;
  // The configuration file goes here, not into the game folder. The prefix is
  // relative: a leading "/" names the voice folder instead.
  o.command_line = fs::relative(dir_, game).string() + "/";
  o.autoplay = true;
  HeadlessResult r = RunIn(game, o);
  EXPECT_EQ(r.exit_code, 0) << errors_;
  EXPECT_EQ(r.ended, "closed");
  std::string trace = Trace();
  EXPECT_NE(trace.find("\"call\":\"Page\",\"lines\":[\"クイロの見本ゲームへようこそ。\""), std::string::npos);
  EXPECT_NE(trace.find("\"path\":\"trap.plt\""), std::string::npos);
  EXPECT_EQ(trace.find("\"call\":\"Refused\""), std::string::npos);
  EXPECT_EQ(trace.find("\"call\":\"LabelNotFound\""), std::string::npos) << "every jump of the demo lands";
  std::string state = State();
  EXPECT_NE(state.find("\"CurrentScript\":\"names.plt\""), std::string::npos) << "the end goes by the staff roll's scene";
  EXPECT_NE(state.find("\"EndFlags\":[1,0,0,0,0]"), std::string::npos);
  EXPECT_NE(state.find("\"EngineMode\":5"), std::string::npos);
  EXPECT_NE(summary_.find("the window closed"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "config.qlx"));
}

TEST_F(Runner, EveryLineOfTheTraceIsAnObjectWithTimeAndCall) {
  Put("quill.plt", test::ScriptText({"SetFlag( 1 )", "a page", "", "Pop"}));
  RunIn(dir_);
  std::istringstream lines(Trace());
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ++n;
    EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
    EXPECT_NE(line.find(",\"call\":\""), std::string::npos) << line;
    EXPECT_EQ(line.back(), '}') << line;
  }
  EXPECT_GT(n, 5);
}

TEST_F(Runner, TheInputScriptDrivesTheClockAndCanQuit) {
  Put("quill.plt", test::ScriptText({"LoopTilClick", "IncFlag2( 0 )", "}"}));
  Put("input.txt", "wait 1000\nanswer yes\nquit\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  HeadlessResult r = RunIn(dir_, o);
  EXPECT_EQ(r.ended, "quit");
  // The first paint dissolves the black screen for 0.6 s before the script
  // starts; then one line every 50 ms, the loop counting every other line.
  EXPECT_EQ(r.virtual_ms, 1600u);
  EXPECT_NE(State().find("\"flags2\":[10,"), std::string::npos);
  EXPECT_NE(Trace().find("{\"t\":1600,\"call\":\"Close\",\"how\":\"posted\"}"), std::string::npos);
}

TEST_F(Runner, AnEndlessScriptStopsAtTheTimeLimit) {
  Put("quill.plt", test::ScriptText({"LoopTilClick", "}"}));
  HeadlessOptions o;
  o.max_ms = 5000;
  o.autoplay = true;
  HeadlessResult r = RunIn(dir_, o);
  EXPECT_EQ(r.ended, "max-ms");
  EXPECT_EQ(r.virtual_ms, 5000u);
  EXPECT_NE(summary_.find("time limit"), std::string::npos);
}

TEST_F(Runner, UntilIdleAdvancesUntilTheStepTimerStops) {
  // Nothing stops the step timer yet but the end of the script.
  Put("quill.plt", test::ScriptText({"SetFlag( 1 )", "SetFlag( 2 )"}));
  Put("input.txt", "until-idle\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  HeadlessResult r = RunIn(dir_, o);
  EXPECT_EQ(r.ended, "closed");
  EXPECT_EQ(r.virtual_ms, 700u) << "0.6 s of the first paint's dissolve, then three steps";
}

TEST_F(Runner, BadInputScriptsAndMissingGamesAreReported) {
  Put("input.txt", "click here\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  EXPECT_EQ(RunIn(dir_, o).exit_code, 2);
  EXPECT_NE(errors_.find("input script line 1"), std::string::npos);

  HeadlessResult r = RunIn(dir_ / "nowhere");
  EXPECT_EQ(r.ended, "closed");
  EXPECT_NE(Trace().find("\"text\":\"quill.plt can't open.\""), std::string::npos);
}

}  // namespace
}  // namespace quillo
