// The demo's name scene end to end: the hero named on the kana screen and
// called so in the story, and the staff roll once every scenario has ended.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless_run.h"
#include "screens/name_input.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// The input script's clicks that type a name (UTF-8) on the kana screen.
std::string TypeName(std::string_view utf8) {
  std::string sjis = test::Sjis(utf8), lines;
  for (size_t i = 0; i + 1 < sjis.size(); i += 2) {
    for (int b = 1; b <= kKanaBlocks; ++b) {
      for (int r = 0; r < kKanaRows; ++r) {
        for (int c = 0; c < kKanaColumns; ++c) {
          if (KanaCell(b, c, r) != sjis.substr(i, 2)) continue;
          lines += "click " + std::to_string(KanaBlockAt(b).left + kCellWidth * c + 12) + " " +
                   std::to_string(KanaBlockAt(b).top + kCellHeight * r + 12) + "\n";
        }
      }
    }
  }
  return lines;
}

class NamesDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillo-names-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Plays the demo: the input script, then by itself to the end.
  HeadlessResult Play(const std::string& input) {
    const char* game = std::getenv("QUILLO_DEMO_GAME");
    EXPECT_NE(game, nullptr) << "the tests are run by CTest, which names the demo folder";
    HeadlessOptions o;
    o.root = game ? game : ".";
    o.command_line = fs::relative(dir_, o.root).string() + "/";
    o.autoplay = true;
    o.trace_file = (dir_ / "trace.jsonl").string();
    o.state_file = (dir_ / "state.json").string();
    if (!input.empty()) {
      std::ofstream(dir_ / "input.txt") << input;
      o.input_file = (dir_ / "input.txt").string();
    }
    std::ostringstream out, err;
    HeadlessResult r = RunHeadless(o, out, err);
    EXPECT_EQ(r.exit_code, 0) << err.str();
    trace_ = test::ReadHostFile(dir_ / "trace.jsonl");
    state_ = test::ReadHostFile(dir_ / "state.json");
    return r;
  }
  bool Traced(const std::string& s) const { return trace_.find(s) != std::string::npos; }

  fs::path dir_;
  std::string trace_, state_;
};

TEST_F(NamesDemo, ByItselfTheHeroKeepsTheDefaultNameAndTheStaffRollsOnceEveryScenarioHasEnded) {
  HeadlessResult r = Play("");
  EXPECT_EQ(r.ended, "closed");
  EXPECT_TRUE(Traced("\"lines\":[\"暁さん、ですね。\",\"これから暁さんの物語が始まります。\"]"));
  EXPECT_TRUE(Traced("\"暁は足音を忍ばせて、\"")) << "the scenario calls the hero so too";
  EXPECT_NE(state_.find("\"EndFlags\":[1,1,1,1,1]"), std::string::npos);
  // (The fifth scenario's bonus part rolls the names too, by its script.)
  const std::string at_the_end = "\"call\":\"StaffRoll\",\"by\":\"CheckAllEnd\"";
  size_t roll = trace_.find(at_the_end), exit = trace_.find("ゲームを終了します");
  ASSERT_NE(roll, std::string::npos) << "every scenario has ended: the names roll";
  EXPECT_EQ(trace_.find(at_the_end, roll + 1), std::string::npos) << "once";
  EXPECT_LT(roll, exit) << "before the title menu comes back for the last time";
  EXPECT_TRUE(Traced("\"call\":\"KillTimer\",\"id\":12,\"ok\":true")) << "the roll ran to its end";
}

TEST_F(NamesDemo, TheSpecialNameUnlocksEverythingAndTheStaffRollsAtTheEnd) {
  // The logo, the start screen, the first scenario, its first two pages;
  // then the kana screen.
  std::string input =
      "until-idle\nclick 320 240\nuntil-idle\nclick 320 127\nuntil-idle\nclick 320 159\n"
      "until-idle\nclick 320 240\nuntil-idle\nclick 320 240\nuntil-idle\n";
  input += TypeName("ひらけごま") + "click 555 420\n";
  HeadlessResult r = Play(input);
  EXPECT_EQ(r.ended, "closed");
  EXPECT_TRUE(Traced("\"text\":\"スペシャルモード起動！！\""));
  EXPECT_TRUE(Traced("\"lines\":[\"ひらけごまさん、ですね。\""));
  EXPECT_TRUE(Traced("\"call\":\"SetTimer\",\"id\":12,\"ms\":30,\"ok\":true"));
  EXPECT_TRUE(Traced("\"call\":\"KillTimer\",\"id\":12,\"ok\":true")) << "the roll ran to its end";
  EXPECT_NE(state_.find("\"EndFlags\":[1,257,257,257,257]"), std::string::npos) << state_;
  EXPECT_NE(state_.find("\"StaffLineCount\":21"), std::string::npos);
  EXPECT_NE(state_.find("\"StaffRolling\":0"), std::string::npos);
  size_t roll = trace_.find("\"id\":12,\"ms\":30"), exit = trace_.find("ゲームを終了します");
  EXPECT_LT(roll, exit) << "the names roll as soon as the first scenario brings the title back";
}

}  // namespace
}  // namespace quillo
