// The demo game as a whole: its scripts use every command of the table,
// --autoplay plays it from the title through every scenario and bonus part
// to the staff roll, and the README shows the picture the build makes of it.

#include <gtest/gtest.h>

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

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path DemoFolder() {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  return game ? fs::path(game) : fs::path();
}

// The ready scripts of the demo (Shift-JIS, CR LF), by file name.
std::map<std::string, std::string> DemoScripts() {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(DemoFolder())) {
    if (entry.path().extension() == ".plt") out[entry.path().filename().string()] = ReadAll(entry.path());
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

// One unattended run of the demo, from a fresh configuration folder.
class DemoAutoplay : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path game = DemoFolder();
    ASSERT_FALSE(game.empty()) << "the tests are run by CTest, which names the demo folder";
    dir_ = fs::temp_directory_path() /
           ("quillo-demo-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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
    std::ostringstream out, err;
    result_ = RunHeadless(o, out, err);
    errors_ = err.str();
    std::istringstream lines(ReadAll(dir_ / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) trace_.push_back(line);
    state_ = ReadAll(dir_ / "state.json");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The index of the first trace line at or after `from` holding every part.
  size_t Find(std::initializer_list<std::string_view> parts, size_t from = 0) const {
    for (size_t i = from; i < trace_.size(); ++i) {
      const std::string& line = trace_[i];
      if (std::all_of(parts.begin(), parts.end(), [&](std::string_view p) { return line.find(p) != std::string::npos; }))
        return i;
    }
    return std::string::npos;
  }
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
  // Every file of the game folder the demo opens is there: the fresh folder
  // has no configuration file and no saves yet, and the pointer pictures
  // a game may give are looked for and not needed.
  for (size_t i = Find({"\"call\":\"Open\"", "\"ok\":false"}); i != std::string::npos;
       i = Find({"\"call\":\"Open\"", "\"ok\":false"}, i + 1)) {
    const std::string& line = Line(i);
    bool ours = line.find("config.qlx") != std::string::npos || line.find("savedata.") != std::string::npos ||
                line.find("\"path\":\"cursor\\\\") != std::string::npos;
    EXPECT_TRUE(ours) << line;
  }
}

// The build plays demo/screenshot.txt and writes the window as a picture;
// the README shows docs/demo.png, a copy of it, which must not go stale.
TEST(DemoScreenshot, TheReadmesPictureIsTheOneTheBuildMakes) {
  std::string made = ReadAll(QUILLO_DEMO_SCREENSHOT), shown = ReadAll(QUILLO_README_PICTURE);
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
