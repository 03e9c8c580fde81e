// The demo game as a whole: its scripts use every command of the table,
// --autoplay plays it from the title through every scenario and bonus part
// to the staff roll, and the README shows the picture the build makes of it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "platform/png.h"
#include "script/commands.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

fs::path DemoFolder() {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  return game ? fs::path(game) : fs::path();
}

// The ready scripts of the demo (Shift-JIS, CR LF), by file name.
std::map<std::string, std::string> DemoScripts() {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(DemoFolder())) {
    if (entry.path().extension() == ".plt") out[entry.path().filename().string()] = test::ReadHostFile(entry.path());
  }
  return out;
}

// How often each command of the table begins a line of the scripts, as the
// dispatcher compares them (the lint, which the demo passes, makes sure that
// such a line is read as that command and not as a block's line or text).
std::map<std::string, int> CommandUses(const std::map<std::string, std::string>& scripts) {
  std::map<std::string, int> uses;
  for (const Command& c : CommandTable()) uses[std::string(c.name)] = 0;
  for (const auto& [name, text] : scripts) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty() || line[0] == '/' || line[0] == '\r' || line[0] == ':') continue;
      if (const Command* c = FindCommand(line)) ++uses[std::string(c->name)];
    }
  }
  return uses;
}

TEST(DemoScripts, UseEveryCommandOfTheTable) {
  ASSERT_FALSE(DemoFolder().empty()) << "the tests are run by CTest, which names the demo folder";
  std::map<std::string, std::string> scripts = DemoScripts();
  ASSERT_GE(scripts.size(), 9u) << "quill.plt, the five scenarios and their three scenes";
  std::string missing;
  for (const auto& [name, count] : CommandUses(scripts)) {
    if (count == 0) missing += " \"" + name + "\"";
  }
  EXPECT_EQ(missing, "") << "commands no script of the demo uses:" << missing;
}

TEST(DemoScripts, UseBothFormsOfTheSheetAnimation) {
  // "LoadAnime" is one row of the table for two commands, told apart by the
  // tenth character.
  ASSERT_FALSE(DemoFolder().empty());
  int plain = 0, masked = 0;
  for (const auto& [name, text] : DemoScripts()) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("LoadAnime(", 0) == 0) ++plain;
      if (line.rfind("LoadAnime2", 0) == 0) ++masked;
    }
  }
  EXPECT_GT(plain, 0);
  EXPECT_GT(masked, 0);
}

// A run of the demo from a fresh configuration folder: an input script (the
// player's choices), then autoplay to the end.
class DemoRun : public ::testing::Test {
 protected:
  void Play(const std::string& input) {
    fs::path game = DemoFolder();
    ASSERT_FALSE(game.empty()) << "the tests are run by CTest, which names the demo folder";
    dir_ = fs::temp_directory_path() / ("quillo-demo-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    HeadlessOptions o;
    o.root = game.string();
    // The configuration and the saves go to the fresh folder, so no earlier
    // run's save or unlocked scenario changes the road.
    o.command_line = fs::relative(dir_, game).string() + "/";
    o.autoplay = true;
    o.trace_file = (dir_ / "trace.jsonl").string();
    o.state_file = (dir_ / "state.json").string();
    if (!input.empty()) {
      std::ofstream(dir_ / "input.txt") << input;
      o.input_file = (dir_ / "input.txt").string();
    }
    std::ostringstream out, err;
    result_ = RunHeadless(o, out, err);
    errors_ = err.str();
    std::istringstream lines(test::ReadHostFile(dir_ / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) trace_.push_back(line);
    state_ = test::ReadHostFile(dir_ / "state.json");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The index of the first trace line at or after `from` holding every part.
  size_t Find(std::initializer_list<std::string_view> parts, size_t from = 0) const {
    for (size_t i = from; i < trace_.size(); ++i) {
      const std::string& line = trace_[i];
      if (std::all_of(parts.begin(), parts.end(),
                      [&](std::string_view p) { return line.find(p) != std::string::npos; }))
        return i;
    }
    return std::string::npos;
  }
  // The first page whose first line is `first`.
  size_t Page(const std::string& first) const { return Find({"\"call\":\"Page\",\"lines\":[\"" + first + "\""}); }
  const std::string& Line(size_t i) const {
    static const std::string none;
    return i < trace_.size() ? trace_[i] : none;
  }

  fs::path dir_;
  HeadlessResult result_;
  std::string errors_;
  std::vector<std::string> trace_;
  std::string state_;
};

// The demo played by itself from the title.
class DemoAutoplay : public DemoRun {
 protected:
  void SetUp() override { Play(""); }
};

TEST_F(DemoAutoplay, PlaysFromTheTitleToTheStaffRollAndLeaves) {
  EXPECT_EQ(result_.exit_code, 0) << errors_;
  EXPECT_EQ(result_.ended, "closed") << "the run left through the title's pop-up menu, not by the time limit";
  size_t title = Find({"\"path\":\"mmenu4.bmp\""});
  ASSERT_NE(title, std::string::npos);
  size_t roll = Find({"\"call\":\"StaffRoll\",\"by\":\"CheckAllEnd\""});
  ASSERT_NE(roll, std::string::npos);
  EXPECT_EQ(Find({"\"call\":\"StaffRoll\",\"by\":\"CheckAllEnd\""}, roll + 1), std::string::npos) << "once";
  EXPECT_NE(Find({"\"call\":\"KillTimer\",\"id\":12"}, roll), std::string::npos) << "the roll ran to its end";
  EXPECT_NE(Find({"\"path\":\"mmenu4.bmp\""}, roll), std::string::npos) << "then the title came back";
  EXPECT_NE(Find({"ゲームを終了します"}, roll), std::string::npos);
  EXPECT_NE(state_.find("\"EndFlags\":[1,1,1,1,1]"), std::string::npos);
}

TEST_F(DemoAutoplay, ReachesEveryScenarioAndEveryBonusPart) {
  // Each story's first page, then its bonus part's first page, in the order
  // the start screen's buttons stand (scenarios 3, 0, 4, 1, 2).
  struct Part {
    const char* script;
    const char* story;
    const char* bonus;
  };
  static constexpr Part kParts[] = {
      {"dream.plt", "第四話「夢の通い路」", "おまけ「丘の上」"},
      {"trap.plt", "第一話「小さな罠」", "おまけ「手紙のあと」"},
      {"tuishi.plt", "第五話「追試の朝」", "おまけ「月曜日」"},
      {"inga.plt", "第二話「因果の糸」", "おまけ「糸の反対側」"},
      {"i_am_i.plt", "第三話「わたしはわたし」", "おまけ「鏡の向こうから」"},
  };
  size_t at = 0;
  for (const Part& p : kParts) {
    size_t opened = Find({"\"call\":\"Open\"", std::string("\"path\":\"") + p.script + "\""}, at);
    ASSERT_NE(opened, std::string::npos) << p.script;
    size_t story = Find({"\"call\":\"Page\"", std::string("\"") + p.story + "\""}, opened);
    ASSERT_NE(story, std::string::npos) << p.script << ": the story";
    size_t bonus = Find({"\"call\":\"Page\"", std::string("\"") + p.bonus + "\""}, story);
    ASSERT_NE(bonus, std::string::npos) << p.script << ": the bonus part";
    at = bonus;
  }
  EXPECT_LT(at, Find({"\"call\":\"StaffRoll\",\"by\":\"CheckAllEnd\""})) << "the roll comes after the last bonus part";
}

TEST_F(DemoAutoplay, NothingIsRefusedMissingOrNotBuilt) {
  for (const char* note : {"\"call\":\"Refused\"", "\"call\":\"NotImplemented\"", "\"call\":\"LabelNotFound\"",
                           "\"call\":\"Stuck\"", "\"call\":\"NoFont\""}) {
    size_t i = Find({note});
    EXPECT_EQ(i, std::string::npos) << Line(i);
  }
  // Every sound plays, the first start's check of 16-bit sound included.
  size_t wave = Find({"\"call\":\"Wave\"", "\"ok\":false"});
  EXPECT_EQ(wave, std::string::npos) << Line(wave);
  EXPECT_NE(Find({"\"call\":\"Wave\",\"file\":\"keteimae.wav\"", "\"ok\":true"}), std::string::npos);
  // Every file of the game folder the demo opens is there: the fresh folder
  // has no configuration file, settings file or saves yet, and the pointer
  // pictures a game may give are looked for and not needed.
  for (size_t i = Find({"\"call\":\"Open\"", "\"ok\":false"}); i != std::string::npos;
       i = Find({"\"call\":\"Open\"", "\"ok\":false"}, i + 1)) {
    const std::string& line = Line(i);
    bool ours = line.find("config.qlx") != std::string::npos ||
                line.find("quillo-settings.json") != std::string::npos || line.find("savedata.") != std::string::npos ||
                line.find("\"path\":\"cursor\\\\") != std::string::npos;
    EXPECT_TRUE(ours) << line;
  }
}

// The roads autoplay does not take: the player's choices change the story.
using DemoChoices = DemoRun;

// The input script's clicks: the logo, the start button, a story's button.
std::string Start(int button_y) {
  return "until-idle\nclick 320 240\nuntil-idle\nclick 320 127\nuntil-idle\nclick 320 " + std::to_string(button_y) +
         "\n";
}
// `n` pages clicked away.
std::string Pages(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "until-idle\nclick 320 240\n";
  return out;
}
// A click that takes a list menu's entry `i`, its window's rows 20 pixels
// apart from `top`, its text from `left`: the menus' point of the pointer
// is 15 right of and 8 below the mouse.
std::string Entry(int left, int top, int i) {
  return "until-idle\nclick " + std::to_string(left + 5) + " " + std::to_string(top + 20 * i + 2) + "\n";
}

TEST_F(DemoChoices, WithoutTheTeaHousesFlagTheDoorStaysShutAndTheBonusPartSaysSo) {
  // The first tale: its two pages, the name input's end button, the name,
  // the title and eight pages to the crossroads; the hill, the tea house,
  // and out at once.
  Play(Start(159) + Pages(2) + "until-idle\nclick 555 420\n" + Pages(10) + "until-idle\nclick 424 157\n" + Pages(2) +
       Entry(120, 372, 2));
  EXPECT_EQ(result_.ended, "closed") << errors_;
  size_t hill = Page("丘を越えると、"), out = Page("礼を言って茶屋を出た。"), one = Page("懐の旗は、一本だけ。");
  size_t shut = Page("扉は開かなかった。"), room = Page("中には誰もいない。"), bonus = Page("おまけ「手紙のあと」");
  ASSERT_NE(hill, std::string::npos);
  ASSERT_NE(out, std::string::npos);
  EXPECT_EQ(Page("熱いお茶が出てきた。体が温まる。"), std::string::npos);
  EXPECT_NE(one, std::string::npos) << "one flag: CheckFlg( 11 ) is not met";
  EXPECT_NE(shut, std::string::npos) << "one flag counted: CheckFlg2( 2 ) is not met";
  EXPECT_EQ(room, std::string::npos);
  ASSERT_NE(bonus, std::string::npos);
  EXPECT_NE(Find({"扉の奥の部屋は、まだ誰も見ていない。"}, bonus), std::string::npos) << "the room was not seen";
  EXPECT_EQ(Find({"\"call\":\"Refused\""}), std::string::npos);
}

TEST_F(DemoChoices, TheWayOfAnsweringMostOftenDecidesTheFifthTalesEnding) {
  struct Case {
    const char* name;
    int q1, q2, q3;      // the entries taken, the rows of each question's menu:
    const char* ending;  // Q1 pencil, think, window; Q2 think, pencil, window; Q3 window, think, pencil
  };
  // (The first question's pencil, which rolls a random number of times, is autoplay's road.)
  static constexpr Case kCases[] = {
      {"thinking twice", 1, 0, 2, "考えて、考えて、全部の答えがそろった。"},
      {"the pencil twice", 1, 1, 2, "鉛筆まかせでも、なんとかなるものだ。"},
      {"the window three times", 2, 2, 0, "窓の外ばかり見ていたら、"},
      {"a tie goes to thinking", 1, 1, 0, "考えて、考えて、全部の答えがそろった。"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    trace_.clear();
    state_.clear();
    // The fifth tale (the start screen's middle button): its title, the
    // classroom and the desk; each question's menu, then its answer's page.
    Play(Start(240) + Pages(3) + Entry(54, 390, c.q1) + Pages(1) + Entry(54, 390, c.q2) + Pages(1) +
         Entry(54, 390, c.q3) + Pages(1));
    EXPECT_EQ(result_.ended, "closed") << errors_;
    size_t ending = Page(c.ending);
    EXPECT_NE(ending, std::string::npos);
    size_t calendar = Page("それにしても、先生が来ない。");
    EXPECT_LT(ending, calendar);
    int endings = 0;
    for (const char* e : {"考えて、考えて、全部の答えがそろった。", "鉛筆まかせでも、なんとかなるものだ。",
                          "窓の外ばかり見ていたら、"}) {
      endings += Page(e) != std::string::npos;
    }
    EXPECT_EQ(endings, 1);
  }
}

// The build plays demo/screenshot.txt and writes the window as a picture;
// the README shows docs/demo.png, a copy of it, which must not go stale.
TEST(DemoScreenshot, TheReadmesPictureIsTheOneTheBuildMakes) {
  std::string made = test::ReadHostFile(QUILLO_DEMO_SCREENSHOT), shown = test::ReadHostFile(QUILLO_README_PICTURE);
  ASSERT_FALSE(made.empty()) << "the build writes " << QUILLO_DEMO_SCREENSHOT;
  ASSERT_FALSE(shown.empty()) << QUILLO_README_PICTURE;
  auto decode = [](const std::string& png) {
    return DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  };
  std::optional<Surface> a = decode(made), b = decode(shown);
  ASSERT_TRUE(a.has_value() && b.has_value());
  ASSERT_EQ(a->width, 640);
  ASSERT_EQ(a->height, 480);
  ASSERT_EQ(b->width, a->width);
  ASSERT_EQ(b->height, a->height);
  int differ = 0;
  for (size_t i = 0; i < a->pixels.size(); ++i) differ += (a->pixels[i] & 0xFFFFFF) != (b->pixels[i] & 0xFFFFFF);
  EXPECT_EQ(differ, 0) << "docs/demo.png is out of date: copy " << QUILLO_DEMO_SCREENSHOT << " over it";
}

}  // namespace
}  // namespace quillo
