// The sjistool converter: byte order marks, the yen sign, and what it says
// about a character or an output it cannot write.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;
using test::Sjis;

class Sjistool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the folders of tests running side by side apart.
    dir_ = fs::temp_directory_path() / ("quillo-sjistool-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The tool's exit status; its standard error in `err_`.
  int Run(const std::string& verb, const std::string& in, const std::string& out) {
    // The paths are quoted for the shell. Standard error goes to a file in the same folder, which
    // is read back once the tool has ended.
    std::string command =
        std::string(QUILLO_SJISTOOL) + " " + verb + " '" + in + "' '" + out + "' 2>'" + Path("err.txt") + "'";
    // This is the raw result of system, not the bare exit code, so the tests compare it just with
    // 0.
    int status = std::system(command.c_str());
    err_ = Read(Path("err.txt"));
    return status;
  }
  fs::path dir_;
  std::string err_;
};

TEST_F(Sjistool, ScriptsAreConverted) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string sjis;
  };
  // Each expected text also shows that a lone LF is written as CR LF.
  const Case cases[] = {
      {"a byte order mark is skipped", "\xEF\xBB\xBF*start\nあ\n", "*start\r\n" + Sjis("あ") + "\r\n"},
      {"the yen sign is byte 0x5C, as the engine draws it", "¥100\n",
       "\x5C"
       "100\r\n"},
      {"a backslash stays 0x5C, the full-width yen sign its own character", "\\ ￥\n", "\x5C " + Sjis("￥") + "\r\n"},
  };
  for (const Case& c : cases) {
    Write("in.txt", c.utf8);
    // An output left by the case before could otherwise pass for this one's.
    fs::remove(dir_ / "out.plt");
    ASSERT_EQ(Run("script", Path("in.txt"), Path("out.plt")), 0) << c.name << ": " << err_;
    EXPECT_EQ(Read(Path("out.plt")), c.sjis) << c.name;
  }
}

TEST_F(Sjistool, TextsSkipAByteOrderMark) {
  Write("texts.txt", "\xEF\xBB\xBFTitle = \"¥あ\"\n");
  ASSERT_EQ(Run("texts", Path("texts.txt"), Path("texts.h")), 0) << err_;
  std::string header = Read(Path("texts.h"));
  // The header is C++ source, so its text is escaped. The yen sign is byte 0x5C and appears as two
  // backslashes, and あ is 0x82 0xA0, written in octal as \202\240.
  EXPECT_NE(header.find("inline constexpr char Title[] = \"\\\\\\202\\240\";"), std::string::npos) << header;
}

TEST_F(Sjistool, ACharacterWithoutAShiftJisFormIsNamedWithItsLineAndColumn) {
  struct Case {
    const char* verb;
    std::string utf8;
    std::string said;  // after the input's path
  };
  // Columns count characters, not bytes: in "あ☃" the second character is at column 2, although あ
  // takes three bytes in UTF-8. For texts the column counts from the start of the quoted text, so
  // the euro sign in "a€" is at 2.
  const Case cases[] = {
      {"script", "abc€d\n", ":1:4: U+20AC € has no Shift-JIS form"},
      {"script", "ok\nあ☃\n", ":2:2: U+2603 ☃ has no Shift-JIS form"},
      {"script", "x\xF0\x9D\x84\x9E\n", ":1:2: U+1D11E \xF0\x9D\x84\x9E has no Shift-JIS form"},
      {"script", "\xEF\xBB\xBFかな €\n", ":1:4: U+20AC € has no Shift-JIS form"},  // the mark no column
      {"script", "ab\xFF\n", ":1:3: byte 0xFF is not UTF-8"},
      {"texts", "# x\nName = \"a€\"\n", ":2: in the text, column 2: U+20AC € has no Shift-JIS form"},
  };
  for (const Case& c : cases) {
    Write("in.txt", c.utf8);
    fs::remove(dir_ / "out");
    EXPECT_NE(Run(c.verb, Path("in.txt"), Path("out")), 0) << c.said;
    // The message must begin with the input's path as it was given, directly followed by the
    // place.
    EXPECT_NE(err_.find(Path("in.txt") + c.said), std::string::npos) << err_;
    // A refused input must leave no output file, not even one with the lines before the bad
    // character.
    EXPECT_FALSE(fs::exists(dir_ / "out")) << c.said;
  }
}

TEST_F(Sjistool, AnOutputThatCannotBeWrittenIsSaid) {
  Write("in.txt", "*start\n");
  Write("texts.txt", "A = \"a\"\n");
  for (const char* verb : {"script", "texts"}) {
    // The folder "missing" is never created, so opening the output fails for both verbs while the
    // input itself is good.
    std::string out = Path("missing/out");
    EXPECT_NE(Run(verb, Path(std::string(verb) == "script" ? "in.txt" : "texts.txt"), out), 0) << verb;
    EXPECT_NE(err_.find(out + ": cannot write"), std::string::npos) << verb << ": " << err_;
  }
}

}  // namespace
}  // namespace quillo
