// Script lines and labels.

#include "reader/script_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "reader/labels.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;

// Opens raw bytes as the script file and reads every line.
std::vector<std::string> LinesOf(const std::string& bytes) {
  Harness h;
  h.files.Put("s.plt", bytes);
  EXPECT_TRUE(OpenScriptFile(h.e, "s.plt"));
  std::vector<std::string> lines;
  while (ReadScriptLine(h.e)) lines.emplace_back(LineText(h.e));
  return lines;
}

TEST(ScriptLines, AreReadLikeTheStandardLineReaderWith128Bytes) {
  std::string s125(125, 'a'), s126(126, 'b'), s127(127, 'c'), s300(300, 'd');
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {s125 + "\r\n", {s125 + "\r\n"}},      // 125 characters and CR LF: one line
      {s126 + "\r\n", {s126 + "\r", "\n"}},  // the lone LF is a line of its own
      {s127 + "\r\n", {s127, "\r\n"}},
      {s300 + "\r\n", {s300.substr(0, 127), s300.substr(127, 127), s300.substr(254) + "\r\n"}},
      {"A\r\nlast", {"A\r\n", "last"}},  // a last line without CR LF is still read
      {"x\ny\r\n", {"x\n", "y\r\n"}},
      {"\r\n\r\n", {"\r\n", "\r\n"}},
      {"", {}},
  };
  for (const Case& c : kCases) EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.bytes.size() << " bytes";
}

TEST(ScriptLines, TheEndOfTheFileLeavesTheBufferAndPositionsWork) {
  Harness h;
  h.files.Put("s.plt", "one\r\ntwo\r\n");
  ASSERT_TRUE(OpenScriptFile(h.e, "s.plt"));
  ASSERT_TRUE(ReadScriptLine(h.e));
  EXPECT_EQ(ScriptTell(h.e), 5);
  ASSERT_TRUE(ReadScriptLine(h.e));
  EXPECT_FALSE(ReadScriptLine(h.e));
  EXPECT_EQ(LineText(h.e), "two\r\n");
  EXPECT_TRUE(ScriptSeek(h.e, 5));
  ASSERT_TRUE(ReadScriptLine(h.e));
  EXPECT_EQ(LineText(h.e), "two\r\n");
  EXPECT_TRUE(ScriptSeek(h.e, 500));  // past the end: the next read finds the end
  EXPECT_FALSE(ReadScriptLine(h.e));
  EXPECT_FALSE(ScriptSeek(h.e, -1));
  EXPECT_EQ(ScriptTell(h.e), 500);
  CloseScriptFile(h.e);
  EXPECT_FALSE(ReadScriptLine(h.e));
  EXPECT_FALSE(ScriptSeek(h.e, 0));
}

struct LabelCase {
  const char* line;
  std::string stored;
};

TEST(Labels, NamesAreTheEightBytesAfterTheColonWithTheLineEnd) {
  const LabelCase kCases[] = {
      {":START___", "START___"}, {":TOOLONGNAME", "TOOLONGN"}, {":ABCDE", "ABCDE\r\n"},
      {":ABCDEF", "ABCDEF\r\n"}, {":ABCDEFG", "ABCDEFG\r"},    {":", "\r\n"},
      {": X", " X\r\n"},
  };
  for (const LabelCase& c : kCases) {
    Harness h;
    h.Script("quill.plt", {"text", c.line, "after"});
    h.Start();
    ASSERT_EQ(h.e.script.tagcount, 1) << c.line;
    EXPECT_EQ(std::string(h.e.script.tagtbl[0].name), c.stored) << c.line;
    EXPECT_EQ(h.e.script.tagtbl[0].offset, static_cast<int32_t>(6 + std::strlen(c.line) + 2)) << "the line after";
    EXPECT_EQ(ScriptTell(h.e), 0) << "the table builder leaves the file at its start";
  }
}

// A jump through menutbl entry 0 with a tag copied the way `how` copies it.
int JumpWith(Harness& h, const std::string& tag) {
  std::memset(h.e.script.menutbl[0].tag, 0, kLabelNameSize);
  std::strncpy(h.e.script.menutbl[0].tag, tag.c_str(), 8);
  h.e.script.MenuHover = 0;
  return JumpToLabel(h.e);
}

TEST(Labels, LookupsMatchOverEightBytesAndFindTheFirst) {
  Harness h;
  h.Script("quill.plt", {":ABCDE", "five", ":SAME____one", "first", ":SAME____two", "second", ":LONGNAME", "long"});
  h.Start();
  struct Case {
    std::string tag;
    int found;
    std::string next_line;
  };
  const Case kCases[] = {
      {"ABCDE\r\n", 1, "five\r\n"},  // a raw copy keeps CR LF: short labels are found
      {"ABCDE", 0, ""},              // a word without the line end finds only 8-character labels
      {"ABCDE \r\n", 0, ""},         // a blank before the line end
      {"SAME____", 1, "first\r\n"},  // both are stored as SAME____; the first wins
      {"LONGNAME", 1, "long\r\n"},
      {"LONGNAMEXYZ", 1, "long\r\n"},  // compared over 8 bytes
      {"", 0, ""},
  };
  for (const Case& c : kCases) {
    ScriptSeek(h.e, 0);
    EXPECT_EQ(JumpWith(h, c.tag), c.found) << c.tag;
    if (c.found) {
      ReadScriptLine(h.e);
      EXPECT_EQ(LineText(h.e), c.next_line) << c.tag;
    } else {
      EXPECT_EQ(ScriptTell(h.e), 0) << "a missed jump leaves the position";
    }
  }
  EXPECT_EQ(FindLabelExact(h.e, "LONGNAME"), h.e.script.tagtbl[3].offset);
  EXPECT_EQ(FindLabelExact(h.e, "ABCDE"), std::nullopt);  // stored with its CR LF
  EXPECT_EQ(FindLabelExact(h.e, "LONGNAM"), std::nullopt);
}

TEST(Labels, AJumpWithMenuHoverOutsideTheTableIsRefused) {
  Harness h;
  h.Script("quill.plt", {":START___", "x"});
  h.Start();
  for (int hover : {-1, 10, 1000}) {
    h.e.script.MenuHover = hover;
    EXPECT_EQ(JumpToLabel(h.e), 0);
  }
  EXPECT_EQ(h.Count("Refused"), 3);
}

std::string ManyLabels(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += ":L" + std::to_string(1000000 + i) + "\r\n";
  return s + "end\r\n";
}

TEST(Labels, NineHundredNinetyNineLabelsFitAndTheThousandthEndsTheProgram) {
  Harness ok;
  ok.files.Put("quill.plt", ManyLabels(999));
  ok.Start();
  EXPECT_EQ(ok.e.script.tagcount, 999);
  EXPECT_EQ(ok.Count("MessageBox"), 0);
  EXPECT_TRUE(ok.platform.WindowAlive());

  Harness full;
  full.files.Put("quill.plt", ManyLabels(1001));
  full.Start();
  auto boxes = full.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(test::JsonField(boxes[0], "text"), "\"tagtbl配列の添え字が最大数を越えました。\"");
  EXPECT_EQ(test::JsonField(boxes[0], "caption"), "\"Message\"");
  EXPECT_EQ(test::JsonField(boxes[0], "style"), "16");
  EXPECT_EQ(test::JsonField(full.Calls("Close")[0], "how"), "\"sent\"");
  EXPECT_FALSE(full.platform.WindowAlive());
  EXPECT_EQ(full.e.script.ActiveTimer, 0) << "no step timer after a failed start";
}

TEST(Labels, EveryLineIsScannedEvenInsideATextPage) {
  Harness h;
  h.Script("quill.plt", {"a page", ":INPAGE__", "more", "", "GOTO INPAGE__"});
  h.Start();
  EXPECT_EQ(h.e.script.tagcount, 1);
}

}  // namespace
}  // namespace quillo
