// The headless runner end to end, on the demo game and on small folders.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/headless_run.h"
#include "graphics/x256.h"
#include "platform/history_view.h"
#include "platform/png.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillo-run-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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
  std::string Trace() { return test::ReadHostFile(dir_ / "trace.jsonl"); }
  std::string State() { return test::ReadHostFile(dir_ / "state.json"); }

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
  for (const char* script : {"inga.plt", "i_am_i.plt", "dream.plt", "tuishi.plt"}) {
    EXPECT_NE(trace.find(std::string("\"path\":\"") + script + "\""), std::string::npos) << script;
  }
  // Every scenario was played from the title menu, which the run left
  // through the pop-up menu's exit.
  std::string state = State();
  EXPECT_NE(state.find("\"CurrentScript\":\"quill.plt\""), std::string::npos);
  EXPECT_NE(state.find("\"EndFlags\":[1,1,1,1,1]"), std::string::npos);
  EXPECT_NE(state.find("\"EngineMode\":1"), std::string::npos);
  EXPECT_NE(trace.find("\"text\":\"ゲームを終了します。よろしいですか？\""), std::string::npos);
  EXPECT_NE(summary_.find("the window closed"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "config.qlx"));
}

// Looping, the run plays the scenarios again once all are finished, in the
// start screen's order, until its time limit instead of leaving.
TEST_F(Runner, TheLoopingAutoplayStartsEveryScenarioAgain) {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  ASSERT_NE(game, nullptr) << "the tests are run by CTest, which names the demo folder";
  HeadlessOptions o;
  o.command_line = fs::relative(dir_, game).string() + "/";
  o.autoplay_loop = true;
  o.max_ms = 400000;
  HeadlessResult r = RunIn(game, o);
  EXPECT_EQ(r.exit_code, 0) << errors_;
  EXPECT_EQ(r.ended, "max-ms");
  std::string trace = Trace();
  EXPECT_EQ(trace.find("\"text\":\"ゲームを終了します。よろしいですか？\""), std::string::npos) << "it never leaves";
  // Each scenario's script opened from the title at least twice.
  for (const char* script : {"trap.plt", "inga.plt", "i_am_i.plt", "dream.plt", "tuishi.plt"}) {
    std::string opened = std::string("\"path\":\"") + script + "\"";
    size_t first = trace.find(opened);
    ASSERT_NE(first, std::string::npos) << script;
    EXPECT_NE(trace.find(opened, first + 1), std::string::npos) << script << " again";
  }
  EXPECT_NE(State().find("\"EndFlags\":[1,1,1,1,1]"), std::string::npos);
}

// The demo saves from the pop-up menu and the menu bar, loads from the menu
// bar, and a later run loads from the title's load screen.
TEST_F(Runner, TheDemoSavesAndLoadsThroughEveryMenu) {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  ASSERT_NE(game, nullptr);
  auto pages = [this] {
    std::vector<std::string> out;
    std::istringstream lines(Trace());
    std::string line;
    while (std::getline(lines, line)) {
      if (line.find("\"call\":\"Page\"") != std::string::npos) out.push_back(test::JsonField(line, "lines"));
    }
    return out;
  };
  const std::string logo = "[\"クリックで始まります\"]";
  const std::string welcome =
      "[\"クイロの見本ゲームへようこそ。\",\"この短い物語は、エンジンの働きを\",\"見せるために書かれました。\"]";
  const std::string second =
      "[\"クリックを待っている間なら、右クリックか\",\"Ｅｓｃで開くメニューや上のメニューから、\","
      "\"いつでもセーブできます。\"]";
  Put("play.txt",
      "until-idle\nclick 320 240\n"  // the logo's click
      "until-idle\nclick 320 127\n"  // start
      "until-idle\nclick 320 159\n"  // the second button: the first scenario
      "until-idle\n"
      "choose 40001\nanswer yes\nrclick 300 200\n"  // save 1 from the pop-up
      "click 10 10\nclick 10 10\nuntil-idle\n"      // the mode back, then the next page
      "answer yes\ncommand 40002\n"                 // save 2 from the menu bar
      "answer yes\ncommand 40006\nuntil-idle\n"     // load 1 from the menu bar
      "quit\n");
  HeadlessOptions o;
  o.command_line = fs::relative(dir_, game).string() + "/";
  o.input_file = (dir_ / "play.txt").string();
  HeadlessResult r = RunIn(game, o);
  EXPECT_EQ(r.ended, "quit") << errors_;
  EXPECT_EQ(pages(), (std::vector<std::string>{logo, welcome, second, welcome}))
      << "the load went back to the first page";
  EXPECT_EQ(fs::file_size(dir_ / "savedata.000"), 6042u);
  EXPECT_EQ(fs::file_size(dir_ / "savedata.001"), 6042u);
  std::string trace = Trace();
  EXPECT_NE(trace.find("シナリオ名:小さな罠\\nセーブファイル２にデータをセーブします。"), std::string::npos);
  EXPECT_NE(trace.find("シナリオ名：小さな罠\\nセーブファイル１からデータをロードします。"), std::string::npos);

  Put("load.txt",
      "until-idle\nclick 320 240\n"              // the logo
      "until-idle\nclick 320 240\n"              // load
      "answer yes\nclick 320 159\nuntil-idle\n"  // the second slot
      "quit\n");
  o.input_file = (dir_ / "load.txt").string();
  r = RunIn(game, o);
  EXPECT_EQ(r.ended, "quit") << errors_;
  EXPECT_EQ(pages(), (std::vector<std::string>{logo, second})) << "the game of slot 2 goes on at its saved line";
  std::string state = State();
  EXPECT_NE(state.find("\"EngineMode\":5"), std::string::npos);
  EXPECT_NE(state.find("\"CurrentScript\":\"trap.plt\""), std::string::npos);
  EXPECT_NE(state.find("\"ClickWaiting\":1"), std::string::npos);
}

// The quick slot and the save and load screen, through the keys and the
// input script's slots actions, in the demo's first tale.
TEST_F(Runner, TheDemoSavesAndLoadsThroughTheQuickSlotAndTheSlotScreen) {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  ASSERT_NE(game, nullptr);
  Put("play.txt",
      "until-idle\nclick 320 240\n"  // the logo's click
      "until-idle\nclick 320 127\n"  // start
      "until-idle\nclick 320 159\n"  // the first scenario
      "until-idle\nkey f5\n"         // the first page into the quick slot
      "click 320 240\nuntil-idle\n"
      "slots save 7\nkey f2\n"            // the second page into slot 8
      "answer yes\nkey f9\nuntil-idle\n"  // the first page again, asked
      "slots load 7\nanswer yes\nkey f2\nuntil-idle\n"
      "slots delete 7\nanswer yes\nkey f2\n"
      "quit\n");
  HeadlessOptions o;
  o.command_line = fs::relative(dir_, game).string() + "/";
  o.input_file = (dir_ / "play.txt").string();
  HeadlessResult r = RunIn(game, o);
  EXPECT_EQ(r.ended, "quit") << errors_;
  std::vector<std::string> pages;
  std::vector<std::string> screens;
  std::istringstream lines(Trace());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"call\":\"Page\"") != std::string::npos) pages.push_back(test::JsonField(line, "lines"));
    if (line.find("\"call\":\"SlotScreen\"") != std::string::npos) {
      screens.push_back(test::JsonField(line, "choice") + " " + test::JsonField(line, "slot") + " " +
                        test::JsonField(line, "games"));
    }
  }
  const std::string welcome =
      "[\"クイロの見本ゲームへようこそ。\",\"この短い物語は、エンジンの働きを\",\"見せるために書かれました。\"]";
  const std::string second =
      "[\"クリックを待っている間なら、右クリックか\",\"Ｅｓｃで開くメニューや上のメニューから、\","
      "\"いつでもセーブできます。\"]";
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(pages.begin() + 1, pages.end()),
            (std::vector<std::string>{welcome, second, welcome, second}));
  EXPECT_EQ(screens,
            (std::vector<std::string>{"\"save\" 7 []", "\"load\" 7 [7]", "\"delete\" 7 [7]", "\"close\" -1 []"}))
      << "after the deletion the screen opens again";
  EXPECT_EQ(fs::file_size(dir_ / "quillo-saves" / "quicksave"), 6042u);
  EXPECT_FALSE(fs::exists(dir_ / "quillo-saves" / "savedata.007"));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(fs::exists(dir_ / ("savedata.00" + std::to_string(i))));
  EXPECT_NE(Trace().find("\"call\":\"Notice\",\"text\":\"saved\""), std::string::npos);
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

TEST_F(Runner, TheMemoryActionNotesTheResidentMemory) {
  Put("quill.plt", test::ScriptText({"LoopTilClick", "}"}));
  Put("input.txt", "memory\nwait 500\nmemory\nquit\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  RunIn(dir_, o);
  std::istringstream lines(Trace());
  int notes = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"call\":\"Memory\"") == std::string::npos) continue;
    ++notes;
    long long rss = -1, hwm = -1;
    ASSERT_EQ(std::sscanf(line.substr(line.find("\"rss_kb\"")).c_str(), "\"rss_kb\":%lld,\"hwm_kb\":%lld", &rss, &hwm),
              2)
        << line;
    // The kernel's own counts: a running process holds some memory, and
    // never more than its peak.
    EXPECT_GT(rss, 0) << line;
    EXPECT_GE(hwm, rss) << line;
  }
  EXPECT_EQ(notes, 2);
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

// The history opened by the input script's wheel holds the run: the
// actions after it reach it, until one closes it.
TEST_F(Runner, TheWheelOpensTheHistoryAndTheNextActionsReachIt) {
  fs::create_directories(dir_ / "game");
  std::ofstream(dir_ / "game" / "quill.plt", std::ios::binary)
      << "SetMode( PLAY )\r\npage one\r\n\r\nWaitClick\r\npage two\r\n\r\nWaitClick\r\nIncFlag2( 0 )\r\n";
  Put("input.txt",
      "until-idle\nclick 320 200\nuntil-idle\nwheel up\nwait 500\nuntil-idle\nclick 320 200\nkey esc\n"
      "click 320 200\nwait 200\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  o.max_ms = 5000;
  RunIn(dir_ / "game", o);
  std::string trace = Trace();
  size_t open = trace.find("\"call\":\"History\",\"open\":true,\"pages\":2");
  size_t closed = trace.find("\"call\":\"History\",\"open\":false,\"how\":\"esc\",\"offset\":0");
  ASSERT_NE(open, std::string::npos) << trace;
  ASSERT_NE(closed, std::string::npos);
  auto time_at = [&](size_t at) { return std::stoll(test::JsonField(trace.substr(trace.rfind('\n', at) + 1), "t")); };
  EXPECT_EQ(time_at(closed) - time_at(open), 500) << "open through the wait; until-idle returned at once";
  // The click inside the history took nothing from the page: the click after it ended its wait.
  EXPECT_NE(State().find("\"flags2\":[1,"), std::string::npos);
}

TEST_F(Runner, BadInputScriptsAndMissingGamesAreReported) {
  Put("input.txt", "click here\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  EXPECT_EQ(RunIn(dir_, o).exit_code, 2);
  EXPECT_NE(errors_.find("input script line 1"), std::string::npos);

  HeadlessResult r = RunIn(dir_ / "nowhere");
  EXPECT_EQ(r.ended, "fatal");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(Trace().find("\"text\":\"quill.plt can't open.\""), std::string::npos);
}

// A run on a thread of its own: false when it did not end within ten
// seconds (it is then left behind, so the test fails instead of hanging).
bool EndsPromptly(std::function<void()> run) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ended = done->get_future();
  std::thread([done, run = std::move(run)] {
    run();
    done->set_value();
  }).detach();
  return ended.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// The trace line of the first call to `call` that mentions `needle`.
std::string TraceLine(const std::string& trace, const std::string& call, const std::string& needle) {
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("\"call\":\"" + call + "\"") != std::string::npos && line.find(needle) != std::string::npos)
      return line;
  }
  return "<none>";
}

TEST_F(Runner, APipeInTheGameFolderIsAFileThatCannotBeOpened) {
  // A named pipe where the configuration, a script, a picture, a voice and
  // music are looked for: each is refused as a file that cannot be opened,
  // with the message its reader already has, and nothing waits in open.
  struct Case {
    const char* pipe;
    const char* script;  // the start script's line, or null: the pipe is the start script
    const char* call;    // the trace line that tells
    const char* expected;
  };
  const Case kCases[] = {
      {"config.qlx", "SetFlag( 1 )", "Open", "\"ok\":false"},
      {"quill.plt", nullptr, "MessageBox", "quill.plt can't open."},
      {"fifo.BMP", "LoadBMP( fifo , 0 , 0 )", "MessageBox", "ファイル「fifo.BMP」がオープンできません。"},
      {"voice.wav", "Wave( voice.wav )", "Wave", "\"ok\":false"},
      {"music.mid", "ChangeMusic( music.mid )", "Media", "music.mid"},
  };
  for (const Case& c : kCases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(::mkfifo((dir_ / c.pipe).c_str(), 0600), 0) << c.pipe;
    if (c.script) Put("quill.plt", test::ScriptText({c.script, "SetFlag( 2 )"}));
    HeadlessOptions o;
    o.max_ms = 20000;
    HeadlessResult r;
    ASSERT_TRUE(EndsPromptly([&] { r = RunIn(dir_, o); })) << c.pipe << ": a read blocked in open";
    std::string trace = Trace();
    EXPECT_NE(TraceLine(trace, c.call, c.expected), "<none>") << c.pipe;
    EXPECT_EQ(TraceLine(trace, "Open", std::string(c.pipe) + "\",\"mode\":\"rb\",\"ok\":true"), "<none>") << c.pipe;
  }
}

TEST_F(Runner, AConfigurationPastTheFileLimitKeepsItsRecords) {
  // The end mark of the first scenario, and a file grown to 65 MiB.
  std::string record(818, '\0');
  record[0] = 1;
  record[810] = 1;  // music on
  Put("config.qlx", record);
  fs::resize_file(dir_ / "config.qlx", (65u << 20));
  Put("quill.plt", test::ScriptText({"SetFlag( 1 )"}));
  HeadlessResult r = RunIn(dir_);
  EXPECT_EQ(r.exit_code, 0) << errors_;
  EXPECT_NE(State().find("\"EndFlags\":[1,0,0,0,0]"), std::string::npos) << "the records were read";
  std::string written = test::ReadHostFile(dir_ / "config.qlx");
  ASSERT_EQ(written.size(), 818u) << "shut-down writes the records back";
  EXPECT_EQ(written, record);
}

TEST_F(Runner, OutputsThatCannotBeWrittenEndTheRunWithCode2) {
  Put("quill.plt", test::ScriptText({"a page", "", "WaitClick"}));
  Put("input.txt", "wait 2000\nscreenshot /dev/full\nquit\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  HeadlessResult r = RunIn(dir_, o);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(errors_.find("cannot write the screenshot /dev/full"), std::string::npos) << errors_;
  EXPECT_NE(Trace().find("\"call\":\"Screenshot\",\"file\":\"/dev/full\",\"ok\":false"), std::string::npos);

  // The trace on a full disk: the run says so instead of leaving a short file.
  Put("input.txt", "wait 2000\nquit\n");
  o.trace_file = "/dev/full";
  o.root = dir_.string();
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(o, out, err).exit_code, 2);
  EXPECT_NE(err.str().find("cannot write the trace file /dev/full"), std::string::npos) << err.str();
  o.trace_file.clear();
  o.state_file = "/dev/full";
  std::ostringstream out2, err2;
  EXPECT_EQ(RunHeadless(o, out2, err2).exit_code, 2);
  EXPECT_NE(err2.str().find("cannot write the state file /dev/full"), std::string::npos) << err2.str();
}

TEST_F(Runner, AFullDiskForTheTraceAndTheScreenshot) {
  // A real file system that fills up: a small tmpfs, where mounting is allowed.
  fs::path disk = dir_ / "disk";
  fs::create_directories(disk);
  if (::mount("quillo-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); /dev/full stands in above";
  }
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    std::string block(1024, 'f');
    for (int i = 0; i < 128 && filler; ++i) filler << block << std::flush;  // until the disk is full
  }
  Put("quill.plt", test::ScriptText({"a page", "", "WaitClick"}));
  Put("input.txt", "wait 2000\nscreenshot " + (disk / "shot.png").string() + "\nquit\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  o.root = dir_.string();
  o.trace_file = (disk / "trace.jsonl").string();
  std::ostringstream out, err;
  int code = RunHeadless(o, out, err).exit_code;
  ::umount(disk.c_str());
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.str().find("cannot write the screenshot"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("cannot write the trace file"), std::string::npos) << err.str();
}

// The exit code tells a run that a fatal message ended from one that ended
// as a game ends: the script's end, the window closed, the time limit.
TEST_F(Runner, TheCloseButtonAsksWhileAScenarioPlaysAndClosesOnYes) {
  Put("quill.plt", test::ScriptText({"SetMode( PLAY )", "LoopTilClick", "IncFlag2( 0 )", "}"}));
  Put("input.txt", "wait 1000\nanswer no\nclose-button\nwait 1000\nanswer yes\nclose-button\nwait 1000\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  HeadlessResult r = RunIn(dir_, o);
  // The first paint's dissolve takes 600 ms before the script starts.
  EXPECT_EQ(r.exit_code, 0) << summary_;
  std::string trace = Trace();
  EXPECT_NE(trace.find("{\"t\":1600,\"call\":\"CloseButton\",\"asks\":true}"), std::string::npos);
  EXPECT_NE(trace.find("{\"t\":2600,\"call\":\"CloseButton\",\"asks\":true}"), std::string::npos);
  EXPECT_NE(trace.find("{\"t\":2600,\"call\":\"Close\",\"how\":\"posted\"}"), std::string::npos)
      << "Yes closed the window";
  EXPECT_EQ(trace.find("{\"t\":1600,\"call\":\"Close\""), std::string::npos) << "No kept it";
  EXPECT_EQ(r.virtual_ms, 2600u);
}

TEST_F(Runner, ARunEndedByAFatalMessageExitsWith1) {
  struct Case {
    const char* what;
    std::vector<std::string> script;  // quill.plt; empty: the folder has none
    const char* input;
    int code;
  };
  const Case kCases[] = {
      {"no start script", {}, "", 1},
      {"a picture that is missing", {"LoadBMP( NOTHERE , 0 , 0 )", "a page", "", "WaitClick"}, "", 1},
      {"a script that is missing", {"LoadPilot( nothere.plt , START___ )"}, "", 1},
      {"the script's end", {"a page", "", "SetFlag( 1 )"}, "", 0},
      {"the time limit", {"LoopTilClick", "}"}, "", 0},
      {"the input script's quit", {"a page", "", "WaitClick"}, "wait 1000\nquit\n", 0},
  };
  for (const Case& c : kCases) {
    fs::remove(dir_ / "quill.plt");
    if (!c.script.empty()) {
      std::string text;
      for (const std::string& line : c.script) text += test::Sjis(line) + "\r\n";
      Put("quill.plt", text);
    }
    Put("input.txt", c.input);
    HeadlessOptions o;
    o.input_file = (dir_ / "input.txt").string();
    o.max_ms = 5000;
    HeadlessResult r = RunIn(dir_, o);
    EXPECT_EQ(r.exit_code, c.code) << c.what << ": " << summary_;
  }
}

// The time limit holds from the first paint on: its dissolve, 0.6 s long,
// stops where the limit falls.
TEST_F(Runner, TheRunStopsAtTheTimeLimitGivenEvenInTheFirstDissolve) {
  Put("quill.plt", test::ScriptText({"LoopTilClick", "}"}));
  for (uint64_t limit : {uint64_t{1}, uint64_t{100}, uint64_t{599}, uint64_t{601}, uint64_t{2500}}) {
    HeadlessOptions o;
    o.max_ms = limit;
    HeadlessResult r = RunIn(dir_, o);
    EXPECT_EQ(r.ended, "max-ms") << limit;
    EXPECT_EQ(r.virtual_ms, limit);
    EXPECT_EQ(r.exit_code, 0) << limit;
  }
}

// The input script is a regular file of at most 16 MiB: anything else is
// said in one line and the run ends with code 2 at once, without reading
// endlessly or waiting for a writer.
TEST_F(Runner, AnInputScriptThatIsNoSmallRegularFileIsRefused) {
  Put("quill.plt", test::ScriptText({"a page", "", "WaitClick"}));
  fs::create_directories(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  { std::ofstream(dir_ / "big.txt") << "wait 1\n"; }
  fs::resize_file(dir_ / "big.txt", (size_t{16} << 20) + 1);
  struct Case {
    std::string file;
    std::string said;
  };
  const Case kCases[] = {
      {"/dev/zero", "quillo: the input script /dev/zero is no regular file\n"},
      {(dir_ / "folder").string(), "quillo: the input script " + (dir_ / "folder").string() + " is no regular file\n"},
      {(dir_ / "fifo").string(), "quillo: the input script " + (dir_ / "fifo").string() + " is no regular file\n"},
      {(dir_ / "big.txt").string(), "quillo: the input script " + (dir_ / "big.txt").string() + " is over 16 MiB\n"},
      {(dir_ / "missing.txt").string(),
       "quillo: cannot read the input script " + (dir_ / "missing.txt").string() + "\n"},
  };
  for (const Case& c : kCases) {
    HeadlessResult r;
    std::ostringstream out, err;
    HeadlessOptions o;
    o.root = dir_.string();
    o.input_file = c.file;
    ASSERT_TRUE(EndsPromptly([&] { r = RunHeadless(o, out, err); })) << c.file;
    EXPECT_EQ(r.exit_code, 2) << c.file;
    EXPECT_EQ(err.str(), c.said);
  }
}

// The screenshot's name, which comes from the input script, reaches the
// terminal escaped.
TEST_F(Runner, AScreenshotThatCannotBeWrittenIsNamedEscaped) {
  Put("quill.plt", test::ScriptText({"a page", "", "WaitClick"}));
  Put("input.txt", "wait 700\nscreenshot nofolder/\x1b[31mred.png\nquit\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  o.output_dir = dir_.string();
  RunIn(dir_, o);
  EXPECT_NE(errors_.find("cannot write the screenshot nofolder/\\x1b[31mred.png\n"), std::string::npos) << errors_;
  EXPECT_EQ(errors_.find('\x1b'), std::string::npos);
}

// On a full disk the trace, the state dump and a screenshot the run could
// not write leave the files of an earlier run as they were; written, each
// replaces its old file whole.
TEST_F(Runner, OutputsOnAFullDiskLeaveTheOldFilesWhole) {
  fs::path disk = dir_ / "disk";
  fs::create_directories(disk);
  if (::mount("quillo-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
  }
  const char* kOutputs[] = {"trace.jsonl", "state.json", "shot.png"};
  for (const char* name : kOutputs) std::ofstream(disk / name, std::ios::binary) << "the old " << name;
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    std::string block(1024, 'f');
    for (int i = 0; i < 128 && filler; ++i) filler << block << std::flush;  // until the disk is full
  }
  // Each new file is larger than the page its old one frees when cut short.
  const char* kLine = "あいうえおかきくけこさしすせそたちつてとabcdefghijklmnopqrstuvwxyz0123456789";
  Put("quill.plt", test::ScriptText({"SetMode( PLAY )", kLine, kLine, kLine, kLine, "", "WaitClick"}));
  std::string input = "wait 2000\n";
  for (int i = 0; i < 200; ++i) input += "move " + std::to_string(i) + " " + std::to_string(i) + "\n";
  Put("input.txt", input + "screenshot " + (disk / "shot.png").string() + "\nquit\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  o.root = dir_.string();
  o.trace_file = (disk / "trace.jsonl").string();
  o.state_file = (disk / "state.json").string();
  std::ostringstream out, err;
  int code = RunHeadless(o, out, err).exit_code;
  std::vector<std::string> left;
  for (const char* name : kOutputs) left.push_back(test::ReadHostFile(disk / name));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(disk)) ++files;
  // Room again: the same run replaces each file whole.
  fs::remove(disk / "filler");
  std::ostringstream out2, err2;
  int code2 = RunHeadless(o, out2, err2).exit_code;
  std::string trace = test::ReadHostFile(disk / "trace.jsonl");
  std::string state = test::ReadHostFile(disk / "state.json");
  std::string shot = test::ReadHostFile(disk / "shot.png");
  ::umount(disk.c_str());
  EXPECT_EQ(code, 2) << err.str();
  for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i], std::string("the old ") + kOutputs[i]);
  EXPECT_EQ(files, 4u) << "no temporary file is left";
  EXPECT_EQ(code2, 0) << err2.str();
  EXPECT_NE(trace.find("\"call\":\"Close\""), std::string::npos);
  EXPECT_EQ(state.rfind("{", 0), 0u);
  EXPECT_EQ(shot.substr(1, 3), "PNG");
}

// Autoplay without a folder prefix plays from a fresh configuration in a
// scratch folder of its own: the player's config.qlx, settings and saves
// are neither read nor changed, and the scratch folder goes at the end.
TEST_F(Runner, AutoplayWithoutAPrefixLeavesThePlayersFilesAlone) {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  ASSERT_NE(game, nullptr) << "the tests are run by CTest, which names the demo folder";
  fs::path copy = dir_ / "game";
  fs::copy(game, copy, fs::copy_options::recursive);
  // The player's own files: a finished game's configuration, a save and its read marks.
  fs::path player = dir_ / "player";
  fs::create_directories(player);
  {
    HeadlessOptions o;
    o.root = copy.string();
    o.command_line = "../player/";
    o.autoplay = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(o, out, err).exit_code, 0) << err.str();
  }
  for (const char* name : {"config.qlx", "savedata.000", "quillo-settings.json", "quillo-read.dat"}) {
    if (!fs::exists(player / name)) Put("player/" + std::string(name), std::string("the player's ") + name);
    fs::copy_file(player / name, copy / name, fs::copy_options::overwrite_existing);
  }
  auto listing = [](const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      names.push_back(entry.path().string() + " " +
                      std::to_string(std::hash<std::string>()(test::ReadHostFile(entry.path()))));
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  std::vector<std::string> before = listing(copy);
  fs::path temp = dir_ / "temp";
  fs::create_directories(temp);
  const char* old_tmpdir = std::getenv("TMPDIR");
  std::string kept = old_tmpdir ? old_tmpdir : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  HeadlessOptions o;
  o.root = copy.string();
  o.autoplay = true;
  o.trace_file = (dir_ / "trace.jsonl").string();
  std::ostringstream out, err;
  HeadlessResult r = RunHeadless(o, out, err);
  if (old_tmpdir)
    ::setenv("TMPDIR", kept.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  EXPECT_EQ(r.exit_code, 0) << err.str();
  EXPECT_EQ(r.ended, "closed") << "a fresh game played to its end, not round and round";
  EXPECT_EQ(listing(copy), before) << "the game folder is as it was";
  EXPECT_TRUE(fs::is_empty(temp)) << "the scratch folder is gone";
  std::string trace = Trace();
  size_t write = trace.find("\"call\":\"Write\",\"path\":\"" + fs::relative(temp, copy).string());
  ASSERT_NE(write, std::string::npos) << "the configuration went to the scratch folder";
  std::string line = trace.substr(write, trace.find('\n', write) - write);
  EXPECT_NE(line.find("\"ok\":true"), std::string::npos) << "and was written there: " << line;
  EXPECT_NE(trace.find("\"call\":\"ReadMarksWritten\""), std::string::npos)
      << "the run's own read marks were kept there";
}

// A saved game whose DrawSpeed reads 65535 makes the next dissolve about
// eleven hours long; the run's time limit still holds: the transition's
// steps stand on the run's clock, which stops at the limit.
TEST_F(Runner, ADissolveFromASaveOfDrawSpeed65535EndsAtTheTimeLimit) {
  fs::create_directories(dir_ / "trap");
  std::vector<uint8_t> picture = EncodeX256(640, 480, {0x20, 0x40, 0x60}, std::vector<uint8_t>(640 * 480, 0), true);
  std::ofstream(dir_ / "trap" / "HALL.BMP", std::ios::binary)
      .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
  Put("quill.plt",
      test::ScriptText({"Custumup(0)", "SetMode( PLAY )", "DrawSw( 0 )",
                        "LoadPutBMP( HALL , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )", "MesWindowCreate( w )",
                        "最初の頁。", "", "WaitClick", "DrawSw( 1 )",
                        "LoadPutBMP( HALL , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )", "次の頁。", "", "WaitClick"}));
  // Saved into slot 1 at the first page, then given the speed.
  Put("save.txt", "until-idle\nanswer yes\ncommand 40001\nquit\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "save.txt").string();
  RunIn(dir_, o);
  std::string save = test::ReadHostFile(dir_ / "savedata.000");
  ASSERT_EQ(save.size(), 6042u) << errors_;
  save[6040] = save[6041] = '\xFF';
  Put("savedata.000", save);

  // Loaded from the pop-up menu, and the page turned: the dissolve into the next picture.
  Put("load.txt", "until-idle\nanswer yes\nchoose 40006\nrclick 320 200\nuntil-idle\nclick 320 200\nuntil-idle\n");
  o.input_file = (dir_ / "load.txt").string();
  o.max_ms = 20000;
  HeadlessResult r = RunIn(dir_, o);
  EXPECT_NE(State().find("\"DrawSpeed\":65535"), std::string::npos) << "the save was loaded";
  EXPECT_EQ(r.ended, "max-ms");
  EXPECT_EQ(r.virtual_ms, 20000u);
  std::string trace = Trace();
  std::string last = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
  EXPECT_LE(std::stoll(test::JsonField(last, "t")), 20000) << last;
}

TEST_F(Runner, AScreenshotWhileTheTextHistoryIsOpenShowsItAsTheWindowDoes) {
  Put("quill.plt", test::ScriptText({"SetMode( PLAY )", "MesWindowCreate( w )", "a page of text", "", "WaitClick",
                                     "another page", "", "WaitClick"}));
  Put("input.txt",
      "until-idle\nclick 320 240\nuntil-idle\nscreenshot before.png\nwheel up\nscreenshot open.png\n"
      "key esc\nscreenshot closed.png\nquit\n");
  HeadlessOptions o;
  o.input_file = (dir_ / "input.txt").string();
  o.output_dir = dir_.string();
  HeadlessResult r = RunIn(dir_, o);
  ASSERT_EQ(r.exit_code, 0) << errors_;
  ASSERT_NE(Trace().find("\"call\":\"History\",\"open\":true"), std::string::npos);
  auto picture = [&](const char* name) {
    std::string png = test::ReadHostFile(dir_ / name);
    return DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  };
  std::optional<Surface> before = picture("before.png"), open = picture("open.png"), closed = picture("closed.png");
  ASSERT_TRUE(before && open && closed);
  // The panel's frame and the dimmed scene are there, in the shown picture only.
  int differ = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) differ += open->row(y)[x] != before->row(y)[x];
  }
  EXPECT_GT(differ, 1000) << "the screenshot leaves out the open history";
  EXPECT_EQ(open->row(HistoryView::kPanel.top)[320], 0x8090A8u) << "the panel's frame";
  EXPECT_EQ(closed->pixels, before->pixels) << "closed, the picture is the window's again";
}

}  // namespace
}  // namespace quillo
