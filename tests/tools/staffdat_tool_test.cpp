// The staffdat tool: credit lines to "staff.dat", read back by the engine's
// reader, its refusals, and the command line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screens/staff_roll.h"
#include "staff_text.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;
using test::Sjis;

StaffList ReadBack(const std::vector<uint8_t>& file) { return ReadStaffList(file.data(), file.size()); }

TEST(StaffdatTool, TheEngineReadsBackEveryLine) {
  std::vector<uint8_t> file;
  std::string error;
  // The first line is the title and the others are names. The text mixes CR LF and LF, and both
  // must end a line without leaving a byte in the names.
  ASSERT_TRUE(staffdat::StaffFileFromText("\xEF\xBB\xBFスタッフ\r\n企画\n\nクイロ\n", file, error)) << error;
  StaffList list = ReadBack(file);
  ASSERT_EQ(list.status, StaffList::Status::Ok);
  EXPECT_EQ(list.title, Sjis("スタッフ"));
  EXPECT_EQ(list.names, (std::vector<std::string>{Sjis("企画"), "", Sjis("クイロ")}))
      << "the byte order mark skipped, an empty line kept as a gap, the last line end adds nothing";
}

TEST(StaffdatTool, WritesTheRecordsAsTheRollReadsThem) {
  std::vector<uint8_t> file;
  std::string error;
  ASSERT_TRUE(staffdat::StaffFileFromText("T\nab\nc", file, error));
  // Each string is stored with a closing zero, which its length counts: "T" has 2, "ab" 3 and "c"
  // 2. The last line has no line end and is still written.
  EXPECT_EQ(file, (std::vector<uint8_t>{2, 0, 0, 0, 'T', 0, 3, 0, 0, 0, 'a', 'b', 0, 2, 0, 'c', 0}));
}

TEST(StaffdatTool, TheLimitsOfTheRollHold) {
  // 79 bytes is the longest line accepted, and the loop makes exactly the 200 names allowed.
  std::string longest(79, 'x'), names;
  for (int i = 0; i < 200; ++i) names += "n" + std::to_string(i) + "\n";
  struct Case {
    std::string text;
    bool ok;
    const char* error;  // a part of the message
  };
  const Case kCases[] = {
      {"T\n" + longest, true, ""},
      {"T\n" + longest + "x", false, "line 2: 80 bytes"},
      {"T\n" + std::string(26, 'x') + "あ" + std::string(52, 'x') + "\n", false, "line 2: 80 bytes"},
      {"T\n" + names, true, ""},
      {"T\n" + names + "one more\n", false, "line 202: more than 200 names"},
      {"T\n", false, "at least one name"},
      {"", false, "at least one name"},
      {"T\n\xE2\x82\xAC uro\n", false, "line 2: a character here has no Shift-JIS form"},
      {"T\n\xFF\n", false, "line 2"},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_EQ(staffdat::StaffFileFromText(c.text, file, error), c.ok) << c.error;
    // An accepted text must also be readable by the engine. For a refused one the message has to
    // contain the expected part.
    if (c.ok) {
      StaffList list = ReadBack(file);
      EXPECT_EQ(list.status, StaffList::Status::Ok);
      EXPECT_GE(list.names.size(), 1u);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

class StaffdatCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test works in a folder named after its process and itself, which TearDown removes with
    // everything in it.
    dir_ = fs::temp_directory_path() / ("quillo-staffdat-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  int Run(const std::string& args) {
    // The output is thrown away, so these tests judge the tool by its exit status and the files it
    // leaves.
    return std::system((std::string(QUILLO_STAFFDAT_TOOL) + " " + args + " >/dev/null 2>&1").c_str());
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(StaffdatCommand, WritesTheFileOrSaysWhyNot) {
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the tool runs.
  std::ofstream(Path("staff.txt")) << "スタッフ\n脚本\n見本の作者\n";
  ASSERT_EQ(Run(Path("staff.txt") + " " + Path("staff.dat")), 0);
  std::string bytes = test::ReadHostFile(Path("staff.dat"));
  StaffList list = ReadStaffList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(list.title, Sjis("スタッフ"));
  EXPECT_EQ(list.names, (std::vector<std::string>{Sjis("脚本"), Sjis("見本の作者")}));

  std::ofstream(Path("bad.txt")) << "T\n" << std::string(100, 'x') << "\n";
  // system gives the exit code in the second byte of its result, so 1 << 8 means exit code 1. A
  // refused text and a missing input both give it.
  EXPECT_EQ(Run(Path("bad.txt") + " " + Path("bad.dat")), 1 << 8);
  EXPECT_FALSE(fs::exists(Path("bad.dat"))) << "nothing is written for a refused text";
  EXPECT_EQ(Run(Path("missing.txt") + " " + Path("x.dat")), 1 << 8);
  // With the output path left out the exit code is 2, which sets wrong usage apart from a failed
  // conversion.
  EXPECT_EQ(Run(Path("staff.txt")), 2 << 8);
}

}  // namespace
}  // namespace quillo
