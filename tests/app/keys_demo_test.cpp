// The demo played by keys alone: from its first screen through the title,
// the scenario choice, the pages, the choices and the name input to the
// staff roll, with an input script of nothing but key presses (no click, no
// pointer move). A player who looks at the screen before each press picks
// the keys; the headless runner then plays the script they make.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "core/engine.h"
#include "core/ids.h"
#include "platform/headless/headless_platform.h"
#include "shell/entry.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("quillo-keys-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

bool Has(const std::vector<std::string>& lines, std::string_view part) {
  for (const std::string& l : lines) {
    if (l.find(part) != std::string::npos) return true;
  }
  return false;
}

constexpr char kRoll[] = "\"call\":\"StaffRoll\",\"by\":\"CheckAllEnd\"";

// Plays the demo as the runner does, pressing keys only, and writes down
// each press: the input script that plays the same game.
class KeyPlayer {
 public:
  KeyPlayer(const fs::path& game, const std::string& command_line) : files_(game.string()) {
    trace_.KeepLines(true);
    platform_.SetTimeLimit(kLimit);
    OpenMainWindow(e_, command_line);
    platform_.Pump();
  }

  // Plays until the title comes back after the staff roll; false when it
  // never does within `most` waits.
  bool Play(int most) {
    bool rolled = false;
    for (int n = 0; n < most && platform_.WindowAlive(); ++n) {
      UntilIdle();
      rolled = rolled || Has(trace_.lines(), kRoll);
      if (rolled && e_.core.EngineMode == mode::kMainMenu) return true;
      Respond();
    }
    return false;
  }
  const std::string& script() const { return script_; }

 private:
  static constexpr uint64_t kLimit = 3600000;

  // As the runner's until-idle; a staff roll (which runs on a timer of its
  // own) is waited out.
  void UntilIdle() {
    script_ += "until-idle\n";
    for (;;) {
      while (e_.script.ActiveTimer != 0 && platform_.modal_depth() == 0 && platform_.AdvanceToNextTick(kLimit)) {
      }
      if (!platform_.TimerRunning(timer::kScroll) || platform_.now() >= kLimit) return;
      script_ += "wait 500\nuntil-idle\n";
      platform_.Advance(500);
    }
  }
  void Press(const char* name, uint32_t code, int times = 1) {
    for (int i = 0; i < times; ++i) {
      script_ += std::string("key ") + name + "\n";
      platform_.PostInput(Message{MsgKind::KeyDown, code, 1});
      platform_.PostInput(Message{MsgKind::KeyUp, code, 0xC0000001u});
      platform_.Pump();
    }
  }
  void Up(int n = 1) { Press("up", vk::kUp, n); }
  void Down(int n = 1) { Press("down", vk::kDown, n); }
  void Left(int n = 1) { Press("left", vk::kLeft, n); }
  void Right(int n = 1) { Press("right", vk::kRight, n); }
  void Enter() { Press("enter", vk::kReturn); }
  // The arrows' step of eight pixels, until the pointer is within a step of `to`.
  void StepTo(Point to) {
    for (int i = 0; i < 200; ++i) {
      Point p = platform_.PointerPos();
      if (p.x <= to.x - 8)
        Right();
      else if (p.x >= to.x + 8)
        Left();
      else if (p.y <= to.y - 8)
        Down();
      else if (p.y >= to.y + 8)
        Up();
      else
        return;
    }
  }

  // What a player does on the screen that waits: the title's start button
  // and the first scenario not finished yet (in the order of the buttons),
  // a name of two characters, a choice's first entry, and Enter on a page.
  void Respond() {
    static constexpr int kButtonScenario[5] = {3, 0, 4, 1, 2};
    switch (e_.core.EngineMode) {
      case mode::kMainMenu:
        Up(3);
        Enter();
        return;
      case mode::kStartSelect: {
        int b = 0;
        while (b < 4 && e_.flag.EndFlags[kButtonScenario[b]] != 0) ++b;
        Up(5);
        Down(b);
        Enter();
        return;
      }
      case mode::kNameInput:
        // Its arrows step the pointer: to あ, い and the end button.
        StepTo({56, 112});
        Enter();
        StepTo({80, 112});
        Enter();
        StepTo({555, 419});
        Enter();
        return;
      default: break;
    }
    if (e_.choice.MenuCount > 0) {
      // Towards the first entry, the road the runner's autoplay takes.
      const uint32_t kWays[] = {vk::kUp, vk::kLeft, vk::kDown, vk::kRight};
      const char* kNames[] = {"up", "left", "down", "right"};
      for (int i = 0; i < 40 && e_.script.MenuHover != 0; ++i) Press(kNames[i / 10], kWays[i / 10]);
    }
    Enter();
  }

  DiskFileStore files_;
  Trace trace_;
  HeadlessPlatform platform_{files_, trace_};
  Engine e_{platform_};
  std::string script_;
};

class KeysAlone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* demo = std::getenv("QUILLO_DEMO_GAME");
    ASSERT_NE(demo, nullptr) << "the tests are run by CTest, which names the demo folder";
    game_ = demo;
  }
  void TearDown() override {
    for (const fs::path& d : dirs_) fs::remove_all(d);
  }
  fs::path Folder(const std::string& name) {
    dirs_.push_back(FreshFolder(name));
    return dirs_.back();
  }
  std::string Prefix(const fs::path& dir) { return fs::relative(dir, game_).string() + "/"; }

  // The input script run by the headless runner, its configuration in `dir`.
  HeadlessResult Replay(const fs::path& dir, const std::string& script) {
    std::ofstream(dir / "input.txt") << script;
    HeadlessOptions o;
    o.root = game_.string();
    o.command_line = Prefix(dir);
    o.input_file = (dir / "input.txt").string();
    o.trace_file = (dir / "trace.jsonl").string();
    o.state_file = (dir / "state.json").string();
    o.max_ms = 3600000;
    std::ostringstream out, err;
    HeadlessResult r = RunHeadless(o, out, err);
    std::istringstream lines(test::ReadHostFile(dir / "trace.jsonl"));
    trace_.clear();
    for (std::string line; std::getline(lines, line);) trace_.push_back(line);
    return r;
  }

  fs::path game_;
  std::vector<fs::path> dirs_;
  std::vector<std::string> trace_;
};

TEST_F(KeysAlone, TheDemoPlaysFromItsFirstScreenToItsStaffRoll) {
  KeyPlayer player(game_, Prefix(Folder("player")));
  ASSERT_TRUE(player.Play(3000)) << "the keys did not reach the staff roll";
  std::string script = player.script() + "until-idle\nquit\n";
  // Nothing but keys, and waits: for the game to wait, and while a staff
  // roll runs.
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_TRUE(line == "until-idle" || line == "quit" || line.rfind("key ", 0) == 0 || line.rfind("wait ", 0) == 0)
        << line;
  }

  fs::path dir = Folder("replay");
  HeadlessResult r = Replay(dir, script);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.ended, "quit");
  EXPECT_TRUE(Has(trace_, kRoll)) << "the staff roll came";
  EXPECT_TRUE(Has(trace_, "\"path\":\"moji.bmp\"")) << "through the name input";
  EXPECT_FALSE(Has(trace_, "\"kind\":\"lbuttondown\"")) << "no click";
  EXPECT_FALSE(Has(trace_, "\"kind\":\"mousemove\"")) << "no pointer move";
  std::string state = test::ReadHostFile(dir / "state.json");
  EXPECT_NE(state.find("\"EndFlags\":[1,1,1,1,1]"), std::string::npos) << "every tale finished";
  EXPECT_NE(state.find("\"HeroName\":\"あい\""), std::string::npos) << "the name typed by arrows and Enter";

  // The same keys with the arrows' focus turned off step the pointer as they
  // always did, and the game goes nowhere near the roll.
  fs::path off = Folder("off");
  std::ofstream(off / "quillo-settings.json") << "{\"arrow_focus\": false}\n";
  Replay(off, script);
  EXPECT_FALSE(Has(trace_, kRoll));
}

// A small game: a picture menu of two entries side by side, the right one
// leading to a page that waits.
void PutMenuGame(const fs::path& game) {
  std::ofstream(game / "quill.plt", std::ios::binary) << "SetMode( PLAY )\r\nmenu(0000FF,000000,FFFFFF,000000)\r\n"
                                                         "     100,100 - 299,131  LEFT____ LEFT\r\n"
                                                         "     340,100 - 539,131  RIGHT___ RIGHT\r\n}\r\n"
                                                         ":LEFT____\r\nwent left\r\n\r\nWaitClick\r\n"
                                                         ":RIGHT___\r\nwent right\r\n\r\nWaitClick\r\nWaitClick\r\n";
}

TEST_F(KeysAlone, TheInputScriptsControllerAndMessageBoxKeys) {
  struct Case {
    const char* name;
    const char* script;
    const char* expect;  // a trace line holds this
  };
  const Case kCases[] = {
      {"the d-pad to the right entry, A", "until-idle\nkey pad-down\nkey pad-right\nkey pad-a\nuntil-idle\n",
       "\"call\":\"Page\",\"lines\":[\"went right\"]"},
      {"the d-pad to the left entry, Enter", "until-idle\nkey pad-right\nkey enter\nuntil-idle\n",
       "\"call\":\"Page\",\"lines\":[\"went left\"]"},
      {"the close button's question: right, Enter",
       "until-idle\nkey pad-right\nkey enter\nuntil-idle\nanswer keys\nclose-button\nkey right\nkey enter\n",
       "\"answer\":\"no\",\"default\":false"},
      {"the question by the d-pad and A",
       "until-idle\nkey pad-right\nkey enter\nuntil-idle\nanswer keys\nclose-button\nkey pad-right\nkey pad-a\n",
       "\"answer\":\"no\",\"default\":false"},
      {"the question by B", "until-idle\nkey pad-right\nkey enter\nuntil-idle\nanswer keys\nclose-button\nkey pad-b\n",
       "\"answer\":\"no\",\"default\":false"},
      {"the question by Enter alone",
       "until-idle\nkey pad-right\nkey enter\nuntil-idle\nanswer keys\nclose-button\nkey enter\n",
       "\"answer\":\"yes\",\"default\":false"},
  };
  for (const Case& c : kCases) {
    fs::path game = Folder("game");
    PutMenuGame(game);
    std::ofstream(game / "input.txt") << c.script;
    HeadlessOptions o;
    o.root = game.string();
    o.input_file = (game / "input.txt").string();
    o.trace_file = (game / "trace.jsonl").string();
    o.max_ms = 60000;
    std::ostringstream out, err;
    HeadlessResult r = RunHeadless(o, out, err);
    EXPECT_EQ(r.exit_code, 0) << c.name << ": " << err.str();
    std::string trace = test::ReadHostFile(game / "trace.jsonl");
    EXPECT_NE(trace.find(c.expect), std::string::npos) << c.name;
    EXPECT_EQ(trace.find("\"kind\":\"mousemove\""), std::string::npos) << c.name << ": no pointer move";
  }
}

}  // namespace
}  // namespace quillo
