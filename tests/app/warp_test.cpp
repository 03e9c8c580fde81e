// Starting the demo anywhere from the command line (--warp, --flag, --flag2),
// through the headless runner.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

class Warp : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* game = std::getenv("QUILLO_DEMO_GAME");
    ASSERT_NE(game, nullptr) << "the tests are run by CTest, which names the demo folder";
    game_ = game;
    dir_ = fs::temp_directory_path() / ("quillo-warp-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the demo for `ms` of virtual time from where `warp` says, with the
  // configuration and saves kept here.
  HeadlessResult RunDemo(const WarpRequest& warp, uint64_t ms = 20000) {
    HeadlessOptions o;
    o.root = game_.string();
    o.command_line = fs::relative(dir_, game_).string() + "/";
    o.trace_file = (dir_ / "trace.jsonl").string();
    o.state_file = (dir_ / "state.json").string();
    o.max_ms = ms;
    o.warp = warp;
    std::ostringstream out, err;
    HeadlessResult r = RunHeadless(o, out, err);
    errors_ = err.str();
    return r;
  }
  nlohmann::json State() { return nlohmann::json::parse(test::ReadHostFile(dir_ / "state.json")); }
  // The first lines of the first page the run showed.
  std::string FirstPage() {
    std::istringstream lines(test::ReadHostFile(dir_ / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j.value("call", "") == "Page") return j["lines"][0].get<std::string>();
    }
    return "<no page>";
  }

  fs::path game_, dir_;
  std::string errors_;
};

WarpRequest To(const char* script, const char* label, int scenario = -1) {
  WarpRequest w;
  w.script = script;
  w.label = label;
  w.scenario = scenario;
  return w;
}

// Each start lands where its script and label say, in its scenario's mode
// and folder, and the first page shown is the one after the label.
TEST_F(Warp, TheDemoStartsAtTheLabelInItsScenario) {
  struct Case {
    WarpRequest warp;
    int mode, scenario;
    const char* script;
    const char* first_page;
  };
  const Case kCases[] = {
      // The second tale, inside its story: no logo, no title menu.
      {To("inga.plt", "LOOK__20"), 5, 1, "inga.plt", "窓の外は、真っ赤な夕焼け。"},
      {To("INGA", "PULL__10"), 5, 1, "INGA.plt", "糸をたぐると、いつかの時間へ戻れるという。"},
      // Its start, as its button opens it: the script sets the mode itself.
      {To("inga.plt", ""), 5, 1, "inga.plt", "第二話「因果の糸」"},
      // Its bonus part, as the bonus screen's button opens it.
      {To("inga.plt", "OMAKE___"), 12, 1, "inga.plt", "おまけ「糸の反対側」"},
      // A label of the first tale's bonus part: the mode of its SetMode( OMAKE ).
      {To("trap.plt", "NOROOM__"), 12, 0, "trap.plt", "扉の奥の部屋は、まだ誰も見ていない。"},
      // A script the title menu does not open, in the scenario named.
      {To("choices.plt", "FOREST__", 0), 5, 0, "choices.plt", "森の小道を抜けると、"},
      // The start script at its title label: the title menu at once.
      {To("quill.plt", "MMENU___"), 1, 0, "quill.plt", "<no page>"},
  };
  for (const Case& c : kCases) {
    std::string what = c.warp.script + ":" + c.warp.label;
    HeadlessResult r = RunDemo(c.warp);
    ASSERT_EQ(r.exit_code, 0) << what << ": " << errors_;
    nlohmann::json s = State();
    EXPECT_EQ(s["EngineMode"], c.mode) << what;
    EXPECT_EQ(s["ScenarioNo"], c.scenario) << what;
    EXPECT_EQ(s["CurrentScript"], c.script) << what;
    EXPECT_EQ(FirstPage(), c.first_page) << what;
    EXPECT_EQ(test::ReadHostFile(dir_ / "trace.jsonl").find("\"call\":\"Refused\""), std::string::npos) << what;
  }
}

TEST_F(Warp, FlagsAreSetBeforeTheScriptRuns) {
  WarpRequest w = To("inga.plt", "LOOK__20");
  w.flags = {{3, 7}, {79, -5}, {3, 9}};
  w.flags2 = {{0, 1}, {40, 2147483647}};
  ASSERT_EQ(RunDemo(w).exit_code, 0) << errors_;
  nlohmann::json s = State();
  EXPECT_EQ(s["flags"][3], 9) << "the last one given wins";
  EXPECT_EQ(s["flags"][79], -5);
  EXPECT_EQ(s["flags2"][0], 1);
  EXPECT_EQ(s["flags2"][40], 2147483647);
  EXPECT_EQ(s["flags"][0], 0);

  // The bonus screen's button fills flags2 with the scenes seen (none yet):
  // the flags given come after it.
  WarpRequest bonus = To("inga.plt", "OMAKE___");
  bonus.flags2 = {{0, 1}};
  ASSERT_EQ(RunDemo(bonus, 3000).exit_code, 0) << errors_;
  EXPECT_EQ(State()["flags2"][0], 1);

  // Without a script the game starts as always, with the flags set.
  WarpRequest only_flags;
  only_flags.flags = {{12, 4}};
  ASSERT_EQ(RunDemo(only_flags, 3000).exit_code, 0) << errors_;
  EXPECT_EQ(State()["flags"][12], 4);
  EXPECT_EQ(FirstPage(), "クリックで始まります");
}

// A start the game folder cannot give ends the run before anything opens:
// exit code 2 and the reason, and no trace at all.
TEST_F(Warp, AScriptOrLabelTheGameLacksIsRefused) {
  struct Case {
    WarpRequest warp;
    const char* error;
  };
  const Case kCases[] = {
      {To("nowhere.plt", ""), "quillo: --warp: no script nowhere.plt in the game folder\n"},
      {To("inga.plt", "NOSUCH__"), "quillo: --warp: no label “NOSUCH__” in inga.plt\n"},
      {To("inga.plt", "look__20"), "quillo: --warp: no label “look__20” in inga.plt (“LOOK__20”?)\n"},
      {To("trap.plt", "OPEN"),
       "quillo: --warp: no label “OPEN” in trap.plt (that label is shorter than 8 characters, and a name read as a "
       "word finds only labels of 8 or more: pad it with _)\n"},
      {To("choices.plt", "FOREST__"),
       "quillo: --warp: no button of the title menu opens choices.plt (its scenarios' scripts are trap.plt, "
       "inga.plt, i_am_i.plt, dream.plt, tuishi.plt): --scenario N names the scenario it plays in\n"},
  };
  for (const Case& c : kCases) {
    fs::remove(dir_ / "trace.jsonl");
    HeadlessResult r = RunDemo(c.warp);
    EXPECT_EQ(r.exit_code, 2) << c.error;
    EXPECT_EQ(errors_, c.error);
    EXPECT_FALSE(fs::exists(dir_ / "trace.jsonl")) << c.error;
  }
}

}  // namespace
}  // namespace quillo
