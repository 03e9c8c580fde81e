// Going back to an earlier page: the demo's first tale played to a page,
// then back wait by wait, and forward again; each wait's picture as it was.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "platform/png.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

fs::path DemoFolder() {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  return game ? fs::path(game) : fs::path();
}

// A click of the first tale's road (demo/screenshot.txt's, then on to the
// list menu that offers the bonus part at the tale's end): where, and
// whether the game waits there as going back counts a wait (the name input
// does not).
struct Step {
  int x, y;
  bool wait;
};
constexpr Step kFirstTale[] = {
    {320, 240, true}, {320, 240, true}, {555, 420, false}, {320, 240, true}, {320, 240, true}, {320, 240, true},
    {320, 240, true}, {320, 240, true}, {320, 240, true},  {320, 240, true}, {320, 240, true}, {320, 240, true},
    {320, 240, true}, {424, 157, true}, {320, 240, true},  {320, 240, true}, {130, 394, true}, {320, 240, true},
    {130, 414, true}, {320, 240, true}, {320, 240, true},  {320, 240, true}, {320, 240, true}, {320, 240, true},
    {320, 240, true}, {320, 240, true}, {320, 240, true},  {320, 240, true}, {320, 240, true}, {320, 240, true},
    {320, 240, true}, {320, 240, true}, {320, 240, true},
};
// The logo, はじめから, the first scenario's button.
const char* kToTheTale = "until-idle\nclick 320 240\nuntil-idle\nclick 320 127\nuntil-idle\nclick 320 159\n";

class GoingBack : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(DemoFolder().empty()) << "the tests are run by CTest, which names the demo folder";
    dir_ = fs::temp_directory_path() / ("quillo-run-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Play(const std::string& input) {
    HeadlessOptions o;
    o.root = DemoFolder().string();
    o.command_line = fs::relative(dir_, DemoFolder()).string() + "/";
    o.output_dir = dir_.string();
    o.trace_file = (dir_ / "trace.jsonl").string();
    o.state_file = (dir_ / "state.json").string();
    std::ofstream(dir_ / "input.txt") << input << "quit\n";
    o.input_file = (dir_ / "input.txt").string();
    std::ostringstream out, err;
    result_ = RunHeadless(o, out, err);
    errors_ = err.str();
    std::istringstream lines(test::ReadHostFile(dir_ / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) trace_.push_back(line);
    state_ = test::ReadHostFile(dir_ / "state.json");
  }

  std::optional<Surface> Shot(const std::string& name) const {
    std::string png = test::ReadHostFile(dir_ / name);
    return DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  }
  // The trace lines of one call.
  std::vector<std::string> Calls(const std::string& call) const {
    std::vector<std::string> out;
    for (const std::string& line : trace_) {
      if (line.find("\"call\":\"" + call + "\"") != std::string::npos) out.push_back(line);
    }
    return out;
  }
  bool PageShown(const std::string& first_line) const {
    for (const std::string& line : Calls("Page")) {
      if (line.find("\"lines\":[\"" + first_line) != std::string::npos) return true;
    }
    return false;
  }
  // Pixels where two screenshots differ (-1 when either is missing).
  long Differ(const std::string& a, const std::string& b) const {
    std::optional<Surface> x = Shot(a), y = Shot(b);
    if (!x || !y || x->pixels.size() != y->pixels.size()) return -1;
    long n = 0;
    for (size_t i = 0; i < x->pixels.size(); ++i) n += x->pixels[i] != y->pixels[i];
    return n;
  }

  fs::path dir_;
  HeadlessResult result_;
  std::string errors_;
  std::vector<std::string> trace_;
  std::string state_;
};

// The first tale to the girl in the lit room, a screenshot at every wait;
// then `back` times PageUp and `forward` times PageDown, a screenshot after each.
std::string TaleThenBackAndForth(int back, int forward, int* waits) {
  std::string in = kToTheTale;
  *waits = 0;
  for (const Step& s : kFirstTale) {
    // The pointer first where the click comes, as the player's pointer goes
    // there before the click: a menu lights the entry under it.
    std::string at = std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
    in += "until-idle\nmove " + at;
    if (s.wait) in += "screenshot wait" + std::to_string((*waits)++) + ".png\n";
    in += "click " + at;
  }
  in += "until-idle\nscreenshot wait" + std::to_string((*waits)++) + ".png\n";
  for (int i = 1; i <= back; ++i) in += "key pageup\nscreenshot back" + std::to_string(i) + ".png\n";
  for (int i = 1; i <= forward; ++i) in += "key pagedown\nscreenshot forward" + std::to_string(i) + ".png\n";
  return in;
}

TEST_F(GoingBack, EveryWaitOfTheFirstTaleComesBackPixelForPixel) {
  int waits = 0;
  constexpr int kSteps = static_cast<int>(std::size(kFirstTale));
  Play(TaleThenBackAndForth(kSteps - 1, 0, &waits));
  ASSERT_EQ(result_.ended, "quit") << errors_;
  ASSERT_EQ(Calls("GoBack").size(), static_cast<size_t>(waits - 1));
  for (const std::string& line : Calls("GoBack")) EXPECT_EQ(line.find("refused"), std::string::npos) << line;
  for (int i = 1; i < waits; ++i) {
    std::string then = "wait" + std::to_string(waits - 1 - i) + ".png", now = "back" + std::to_string(i) + ".png";
    EXPECT_EQ(Differ(then, now), 0) << now << " against " << then;
  }
  EXPECT_NE(state_.find("\"RollbackPosition\":0"), std::string::npos);
}

// The road to wait `n` of the first tale, the pointer where the next click would come.
std::string ToWait(int n) {
  std::string in = kToTheTale;
  int waits = 0;
  for (const Step& s : kFirstTale) {
    std::string at = std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
    in += "until-idle\nmove " + at;
    if (s.wait && waits++ == n) return in;
    in += "click " + at;
  }
  return in + "until-idle\n";
}

TEST_F(GoingBack, FromAWaitGoneBackToTheTalePlaysOnAsItDidTheFirstTime) {
  // Back over `back` waits, then the same clicks again: each wait after it
  // is the picture it was the first time (the fonts, flags, random draws,
  // script position and animations all as they were).
  for (int back : {8, 20}) {
    SCOPED_TRACE(back);
    int waits = 0;
    std::string in = TaleThenBackAndForth(back, 0, &waits);
    int again = 0;
    for (const Step& s : kFirstTale) {
      if (s.wait && again++ < waits - 1 - back) continue;
      if (again <= waits - 1 - back) continue;
      std::string at = std::to_string(s.x) + " " + std::to_string(s.y) + "\n";
      if (s.wait) in += "move " + at + "screenshot again" + std::to_string(again - 1) + ".png\n";
      in += "click " + at + "until-idle\n";
    }
    in += "screenshot again" + std::to_string(waits - 1) + ".png\n";
    Play(in);
    ASSERT_EQ(result_.ended, "quit") << errors_;
    for (int i = waits - 1 - back; i < waits; ++i) {
      std::string then = "wait" + std::to_string(i) + ".png", now = "again" + std::to_string(i) + ".png";
      EXPECT_EQ(Differ(then, now), 0) << now << " against " << then;
    }
  }
}

TEST_F(GoingBack, AnimationsAndTheirTimersGoOnAsTheyWouldHave) {
  // The lamp-lit room: the girl blinks and talks, the lamp flickers, the
  // clock ticks. 1.5 s after a wait gone back to, the picture is the one
  // 1.5 s after reaching that wait straight.
  constexpr int kLast = static_cast<int>(std::size(kFirstTale)) - 1;
  for (int back : {1, 3, 4}) {
    SCOPED_TRACE(back);
    Play(ToWait(kLast - back) + "wait 1500\nscreenshot straight.png\n");
    std::string in = ToWait(kLast + 1);
    for (int i = 0; i < back; ++i) in += "key pageup\n";
    Play(in + "wait 1500\nscreenshot back.png\n");
    ASSERT_EQ(result_.ended, "quit") << errors_;
    EXPECT_EQ(Differ("straight.png", "back.png"), 0);
  }
}

TEST_F(GoingBack, PageDownComesForwardAlongTheSamePages) {
  int waits = 0;
  Play(TaleThenBackAndForth(6, 6, &waits));
  ASSERT_EQ(result_.ended, "quit") << errors_;
  for (int i = 1; i <= 6; ++i) {
    std::string then = "wait" + std::to_string(waits - 7 + i) + ".png", now = "forward" + std::to_string(i) + ".png";
    EXPECT_EQ(Differ(then, now), 0) << now << " against " << then;
  }
  std::vector<std::string> forward = Calls("GoForward");
  ASSERT_EQ(forward.size(), 6u);
  EXPECT_EQ(forward.back().find("refused"), std::string::npos) << forward.back();
}

TEST_F(GoingBack, AnotherChoiceAfterGoingBackTakesTheOtherBranch) {
  // To the page over the hill (the right signboard), back to the crossroads'
  // picture menu, and the left signboard this time.
  std::string in = kToTheTale;
  for (size_t i = 0; i < 15; ++i) {
    in += "until-idle\nclick " + std::to_string(kFirstTale[i].x) + " " + std::to_string(kFirstTale[i].y) + "\n";
  }
  in += "until-idle\nkey pageup\nkey pageup\nclick 184 157\nuntil-idle\nkey pagedown\n";
  Play(in);
  ASSERT_EQ(result_.ended, "quit") << errors_;
  EXPECT_TRUE(PageShown("丘を越えると、")) << "the hill first";
  EXPECT_TRUE(PageShown("森の小道を抜けると、")) << "then the forest";
  std::vector<std::string> forward = Calls("GoForward");
  ASSERT_EQ(forward.size(), 1u);
  EXPECT_NE(forward[0].find("\"refused\":\"no later wait\""), std::string::npos) << "the hill's pages are gone";
  EXPECT_NE(state_.find("\"RollbackPosition\":-1"), std::string::npos);
}

}  // namespace
}  // namespace quillo
