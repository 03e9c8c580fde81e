// The names a game gives its files, through the headless runner on real
// folders: they stay inside the game's folders, and a Shift-JIS name finds
// the file a copy of the folder names in UTF-8.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "graphics/x256.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

std::string Picture() {
  std::vector<uint8_t> file = EncodeX256(8, 8, {0x10, 0x20, 0x30}, std::vector<uint8_t>(64, 0), true);
  return std::string(file.begin(), file.end());
}

class GameNames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillo-game-names-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file below the test's folder (`/` between folders).
  void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories((dir_ / path).parent_path());
    std::ofstream(dir_ / path, std::ios::binary) << bytes;
  }

  // Runs game/quill.plt, made of `lines`, with the input script `input`.
  std::string Run(std::initializer_list<std::string_view> lines, const std::string& command_line = {},
                  const std::string& input = {}) {
    Put("game/quill.plt", test::ScriptText(lines));
    HeadlessOptions o;
    o.root = (dir_ / "game").string();
    o.command_line = command_line;
    o.trace_file = (dir_ / "trace.jsonl").string();
    o.max_ms = 20000;
    if (!input.empty()) {
      Put("input.txt", input);
      o.input_file = (dir_ / "input.txt").string();
    }
    std::ostringstream out, err;
    RunHeadless(o, out, err);
    return test::ReadHostFile(dir_ / "trace.jsonl");
  }

  fs::path dir_;
};

// The trace lines of `call`.
std::vector<std::string> Lines(const std::string& trace, const std::string& call) {
  std::vector<std::string> found;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"call\":\"" + call + "\"") != std::string::npos) found.push_back(line);
  }
  return found;
}

std::string Escaped(std::string_view s) {
  std::string out;
  for (char c : s) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

// A name from a script that is absolute, or climbs out of the game folder
// with "..", is a file that cannot be opened, with the caller's own message
// (or its failed trace line); ".." that stays inside still finds its file.
TEST_F(GameNames, NamesFromAScriptStayInsideTheGameFolder) {
  const std::string outside = (dir_ / "outside").string();
  struct Case {
    std::string line;      // the script's line (UTF-8)
    std::string call;      // the trace line that tells
    std::string expected;  // what it holds
    bool opens;            // whether a file is read
    std::string about;     // what else the line holds
  };
  const std::string secret = "\"lines\":[\"外の話\"";
  const std::vector<Case> kCases = {
      {"LoadPilot( /proc/self/environ , START___ )", "MessageBox", "/proc/self/environ can't open!", false, ""},
      {"LoadPilot( /etc/passwd , START___ )", "MessageBox", "/etc/passwd can't open!", false, ""},
      {"LoadPilot( ..\\outside.plt , START___ )", "MessageBox", Escaped("..\\outside.plt can't open!"), false, ""},
      {"LoadPilot( trap\\..\\..\\outside.plt , START___ )", "MessageBox",
       Escaped("trap\\..\\..\\outside.plt can't open!"), false, ""},
      {"LoadBMP( ..\\outside , 0 , 0 )", "MessageBox", Escaped("ファイル「..\\outside.BMP」がオープンできません。"),
       false, ""},
      {"LoadBMP( " + outside + " , 0 , 0 )", "MessageBox", "ファイル「" + outside + ".BMP」がオープンできません。",
       false, ""},
      {"LoadBMP( trap\\..\\inga\\x , 0 , 0 )", "Open", Escaped("\"path\":\"trap\\..\\inga\\x.BMP\""), true, ""},
      {"Wave( ..\\x.wav )", "Wave", "\"ok\":false", false, "x.wav"},
      {"Wave( " + outside + ".wav )", "Wave", "\"ok\":false", false, "outside.wav"},
      {"Wave( inga\\..\\in.wav )", "Wave", "\"ok\":true", true, "in.wav"},
  };
  for (const Case& c : kCases) {
    fs::remove_all(dir_);
    Put("outside.plt", test::ScriptText({":START___", "外の話", "", "WaitClick"}));
    Put("outside.BMP", Picture());
    Put("outside.wav", test::WaveFile(8));
    Put("x.wav", test::WaveFile(8));
    Put("game/inga/X.BMP", Picture());
    Put("game/trap/HALL.BMP", Picture());
    Put("game/in.wav", test::WaveFile(8));
    std::string trace = Run({c.line, "SetFlag( 1 )"});
    bool told = false;
    for (const std::string& line : Lines(trace, c.call)) {
      told = told || (line.find(c.expected) != std::string::npos && line.find(c.about) != std::string::npos);
    }
    EXPECT_TRUE(told) << c.line << "\n" << trace;
    EXPECT_EQ(trace.find(secret), std::string::npos) << c.line << ": the outside script was played";
    int opened = 0;
    for (const std::string& line : Lines(trace, "Open")) {
      opened += line.find("\"ok\":true") != std::string::npos && line.find("quill.plt") == std::string::npos &&
                line.find("config.qlx") == std::string::npos;
    }
    EXPECT_EQ(opened, c.opens && c.call == "Open" ? 1 : 0) << c.line << "\n" << trace;
  }
}

// `open` of a music file outside the game folder opens nothing, so its end
// restarts nothing; music inside, named through "..", plays.
TEST_F(GameNames, MusicOutsideTheGameFolderDoesNotOpen) {
  struct Case {
    const char* line;
    bool plays;
  };
  const Case kCases[] = {
      {"ChangeMusic( ..\\outside.mid )", false},
      {"ChangeMusic( ..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd )", false},
      {"ChangeMusic( trap\\..\\inside.mid )", true},
  };
  for (const Case& c : kCases) {
    fs::remove_all(dir_);
    Put("outside.mid", "MThd");
    Put("game/inside.mid", "MThd");
    Put("game/trap/HALL.BMP", Picture());
    std::string trace = Run({c.line, "WaitClick"}, {}, "wait 1000\nmusic-end\nwait 1000\nquit\n");
    bool restarted = false;
    for (const std::string& line : Lines(trace, "Media"))
      restarted = restarted || line.find("seek ") != std::string::npos;
    EXPECT_EQ(restarted, c.plays) << c.line << "\n" << trace;
  }
}

// The folders the player names on the command line may lie outside the
// game folder; a name from the game that climbs out of them opens nothing.
TEST_F(GameNames, ThePlayersFoldersMayLieOutsideButNamesStayInsideThem) {
  struct Case {
    const char* command_line;
    const char* line;
    const char* expected;
  };
  const Case kCases[] = {
      {"/../voices/", "Wave( v001.SAY )", "\"ok\":true"},
      {"/../voices/", "Wave( ..\\x.SAY )", "\"ok\":false"},
      {"/../voices/", "Wave( sub\\..\\v001.SAY )", "\"ok\":true"},
  };
  for (const Case& c : kCases) {
    fs::remove_all(dir_);
    Put("voices/v001.SAY", test::WaveFile(8));
    Put("x.SAY", test::WaveFile(8));
    std::string trace = Run({c.line, "SetFlag( 1 )"}, c.command_line);
    std::vector<std::string> voices;
    for (const std::string& line : Lines(trace, "Wave")) {
      if (line.find(".SAY") != std::string::npos) voices.push_back(line);
    }
    ASSERT_EQ(voices.size(), 1u) << c.line << "\n" << trace;
    EXPECT_NE(voices[0].find(c.expected), std::string::npos) << c.line << "\n" << trace;
  }
}

// A copy of an old game's folder names its files in UTF-8: the script's
// Shift-JIS names find them, in a UTF-8 folder too, in any letter case.
TEST_F(GameNames, ShiftJisNamesFindFilesNamedInUtf8) {
  fs::remove_all(dir_);
  Put("game/背景.BMP", Picture());
  Put("game/立ち絵/廊下.bmp", Picture());
  Put("game/効果音.WAV", test::WaveFile(8));
  std::string trace =
      Run({"LoadBMP( 背景 , 0 , 0 )", "LoadBMP( 立ち絵\\廊下 , 1 , 0 )", "Wave( 効果音.wav )", "SetFlag( 1 )"});
  EXPECT_TRUE(Lines(trace, "MessageBox").empty()) << trace;
  int pictures = 0;
  for (const std::string& line : Lines(trace, "Open")) {
    pictures += line.find(".BMP\"") != std::string::npos && line.find("\"ok\":true") != std::string::npos;
  }
  EXPECT_EQ(pictures, 2) << trace;
  bool played = false;
  for (const std::string& line : Lines(trace, "Wave")) {
    played = played || (line.find("効果音.wav") != std::string::npos && line.find("\"ok\":true") != std::string::npos);
  }
  EXPECT_TRUE(played) << trace;
}

}  // namespace
}  // namespace quillo
