// The read marks: the file's coding, its reading as data that may be
// damaged, and the marks one run leaves for the next.

#include "reading/read_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/history_view.h"
#include "reading/reading_fixture.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;

// The span points into the string's own storage, so the string has to outlive it. A temporary
// passed inside a call, as with the literals below, lives until that full expression ends, which
// is long enough there.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
std::string Text(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
std::string File(std::vector<uint64_t> marks) { return Text(EncodeReadMarks(marks)); }

// A file's header and marks, with the checksum that fits them.
std::string WithChecksum(const std::string& body) {
  // The sum covers all of the body and is appended low byte first. With a checksum that fits, a
  // body built here can be refused only for its count or its marks.
  uint32_t crc = ReadMarksChecksum(Bytes(body));
  return body + std::string{char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)};
}

// Marks spread over the whole 48-bit range, ascending: a stand-in for the
// fingerprints of many pages.
std::vector<uint64_t> SpreadMarks(size_t n) {
  std::vector<uint64_t> marks;
  // Mark i lies at i * step plus less than half a step, so the marks ascend with no two alike, and
  // the last stays below (n + 1) * step, within the limit. The step has to be at least 2, or step
  // / 2 would be a zero divisor.
  uint64_t step = (kReadMarkLimit - 1) / (n + 1);
  uint64_t wobble = 12345;
  for (size_t i = 1; i <= n; ++i) {
    // Unsigned overflow wraps, so the fixed seed gives the same marks in every run and the size
    // test below can't waver. The shift by 40 keeps the top 24 bits: each mark is moved by less
    // than 16,777,216.
    wobble = wobble * 6364136223846793005ull + 1442695040888963407ull;
    marks.push_back(i * step + (wobble >> 40) % (step / 2));
  }
  return marks;
}

TEST(ReadMarksFile, WhatIsWrittenReadsBackTheSame) {
  // The empty list has to come back as a list without marks, not as no value, which stands for
  // damage. 0 and kReadMarkLimit - 1 are the two ends of the range a mark may have.
  const std::vector<uint64_t> kCases[] = {
      {}, {0}, {kReadMarkLimit - 1}, {0, 1, 2, 127, 128, 16383, 16384, kReadMarkLimit - 1}, SpreadMarks(1000),
  };
  for (const std::vector<uint64_t>& marks : kCases) {
    std::optional<std::vector<uint64_t>> back = DecodeReadMarks(EncodeReadMarks(marks));
    ASSERT_TRUE(back.has_value()) << marks.size();
    EXPECT_EQ(*back, marks);
  }
}

TEST(ReadMarksFile, AMillionPagesFitInAFewMebibytes) {
  std::vector<uint8_t> file = EncodeReadMarks(SpreadMarks(1000000));
  // The limit is 5,242,880 bytes. A million 48-bit marks stored in full would take at least
  // 6,000,000, so the coding has to gain from their order: neighbours are about 281 million apart,
  // which fits in 29 bits, or five groups of seven. That makes 5,000,000 bytes plus 16 for header
  // and checksum.
  EXPECT_LT(file.size(), 5u << 20) << file.size();
  EXPECT_EQ(DecodeReadMarks(file)->size(), 1000000u);
}

TEST(ReadMarksFile, ADamagedTruncatedOrForeignFileGivesNoMarks) {
  const std::string good = File({3, 70000, 900000000});
  // Turns over a single bit and leaves the checksum as it was. At offset 8, the count's low byte,
  // 3 becomes 19.
  auto flipped = [&](size_t at) {
    std::string s = good;
    s[at] = static_cast<char>(s[at] ^ 0x10);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The header takes 12 bytes: magic, version and count, four each, low byte first. Its strings
  // are given that length because a zero byte would otherwise end them. The count with 7F in its
  // third byte is 8,323,072. In a mark's bytes the high bit says that another group follows, so 85
  // 00 is 5 with an empty group after it, a second spelling of the same number, and a lone FF ends
  // too early.
  const Case kCases[] = {
      {"empty", ""},
      {"the header only", good.substr(0, 12)},
      {"cut in the marks", good.substr(0, good.size() - 6)},
      {"without the last byte", good.substr(0, good.size() - 1)},
      {"a byte more", good + "x"},
      {"another magic", flipped(0)},
      {"another version", flipped(4)},
      {"a count too large", flipped(8)},
      {"a mark changed", flipped(13)},
      {"the checksum changed", flipped(good.size() - 2)},
      {"a text file", "{\"music_volume\": 100}\n"},
      {"marks out of order", File({9, 5})},
      {"a mark twice", File({9, 9})},
      {"a mark past 48 bits", File({kReadMarkLimit})},
      {"more marks than a file may hold", WithChecksum(std::string("QRDM\x01\0\0\0\0\0\x7F\0", 12) + "\x01")},
      {"more marks than bytes", WithChecksum(std::string("QRDM\x01\0\0\0\x05\0\0\0", 12) + "\x01\x01")},
      {"a mark of more than seven groups",
       WithChecksum(std::string("QRDM\x01\0\0\0\x01\0\0\0", 12) + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01")},
      {"a mark with a group too many", WithChecksum(std::string("QRDM\x01\0\0\0\x01\0\0\0", 12) + "\x85\x00")},
      {"a mark cut", WithChecksum(std::string("QRDM\x01\0\0\0\x01\0\0\0", 12) + "\xFF")},
  };
  for (const Case& c : kCases) {
    EXPECT_FALSE(DecodeReadMarks(Bytes(c.bytes)).has_value()) << c.what;
  }
}

TEST(PageFingerprint, TheScriptsNameInAnyCaseTheOffsetAndTheBytesMakeIt) {
  const std::string page = "text\r\n\r\nWaitClick\r\n";
  uint64_t mark = PageFingerprint("quill.plt", 100, Bytes(page));
  // A fingerprint at or over the limit could not be kept, since the decoder refuses a file that
  // holds one.
  EXPECT_LT(mark, kReadMarkLimit);
  EXPECT_EQ(PageFingerprint("QUILL.PLT", 100, Bytes(page)), mark);
  EXPECT_NE(PageFingerprint("trap.plt", 100, Bytes(page)), mark);
  EXPECT_NE(PageFingerprint("quill.plt", 101, Bytes(page)), mark);
  // Case is ignored in the script's name only: one letter of the page in the other case makes
  // another mark.
  EXPECT_NE(PageFingerprint("quill.plt", 100, Bytes("texT\r\n\r\nWaitClick\r\n")), mark);
}

TEST(ReadMarks, TheHistoryMarksThePagesReadInAnEarlierRun) {
  std::vector<HistoryPage> pages(2);
  pages[0].lines = {"read before"};
  pages[0].read_before = true;
  pages[1].lines = {"new"};
  HistoryView view(pages);
  GlyphRenderer glyphs;
  int font = glyphs.AddFont(FontSpec{16, 8, 400, true, {}});
  Surface scene(640, 480), shown(640, 480);
  view.Draw(scene, shown, glyphs, font);
  // Counts the pixels in the mark's colour beside one page, in the strip left of kTextLeft, so the
  // page's text is not searched. It reads the places found by the view, and so comes after Draw.
  auto marked = [&](int page) {
    const HistoryView::Placed& p = view.placed()[static_cast<size_t>(page)];
    int lit = 0;
    for (int y = p.top; y < p.bottom; ++y) {
      for (int x = HistoryView::kPanel.left + 20; x < HistoryView::kTextLeft; ++x) lit += shown.row(y)[x] == 0x5A9A6Au;
    }
    return lit;
  };
  EXPECT_GT(marked(0), 0);
  EXPECT_EQ(marked(1), 0);
}

TEST(ReadMarks, AFreshEngineReadsWhatTheLastOneWrote) {
  const std::vector<std::string> story = test::Pages({"いち", "に", "さん"});
  Harness first;
  test::PlayStory(first, story);
  std::optional<std::string> marks = test::ReadAndClose(first, 2);
  ASSERT_TRUE(marks.has_value()) << "shut-down writes the marks";
  EXPECT_EQ(DecodeReadMarks(Bytes(*marks))->size(), 2u) << "the third page never ended its wait";

  Harness next;
  // The bytes of the marks file are all that passes from the first engine to this one.
  test::PlayStory(next, story, marks);
  EXPECT_EQ(ReadMarkCount(next.e), 2u);
  for (int i = 0; i < 3; ++i) {
    test::UntilWaiting(next);
    next.Click(320, 240);
  }
  // The third click only ends the page's wait. The engine has to run on to its next stop before
  // the results are looked at.
  test::UntilWaiting(next);
  const std::vector<HistoryPage>& pages = next.e.history.pages;
  ASSERT_GE(pages.size(), 3u);
  EXPECT_TRUE(pages[0].read_before);
  EXPECT_TRUE(pages[1].read_before);
  EXPECT_FALSE(pages[2].read_before) << "read in this run only";
  // Two marks came from the file and one is new. Reading the first two pages again adds nothing,
  // and the third counts here although its read_before stays false.
  EXPECT_EQ(ReadMarkCount(next.e), 3u);
}

TEST(ReadMarks, AChangedScriptLosesOnlyTheMarksOfPagesThatMovedOrChanged) {
  const std::vector<std::string> story = test::Pages({"いち", "に", "さん"});
  Harness first;
  test::PlayStory(first, story);
  std::optional<std::string> marks = test::ReadAndClose(first, 3);
  ASSERT_TRUE(marks.has_value());
  struct Case {
    const char* what;
    std::vector<std::string> story;
    std::vector<bool> read_before;
  };
  // A mark depends on the page's offset as well as its bytes. ね takes as many bytes as に, so the
  // third page stays where it was and keeps its mark. にに pushes it further on, and a page put in
  // front moves all the others, so even unchanged text counts as new.
  const Case kCases[] = {
      {"the same script", story, {true, true, true}},
      {"the second page's text changed, its length kept", test::Pages({"いち", "ね", "さん"}), {true, false, true}},
      {"the second page longer: the third moved", test::Pages({"いち", "にに", "さん"}), {true, false, false}},
      {"a page before them all", test::Pages({"ぜろ", "いち", "に", "さん"}), {false, false, false, false}},
  };
  for (const Case& c : kCases) {
    Harness h;
    test::PlayStory(h, c.story, marks);
    for (size_t i = 0; i < c.read_before.size(); ++i) {
      test::UntilWaiting(h);
      h.Click(320, 240);
    }
    ASSERT_EQ(h.e.history.pages.size(), c.read_before.size()) << c.what;
    for (size_t i = 0; i < c.read_before.size(); ++i) {
      EXPECT_EQ(h.e.history.pages[i].read_before, c.read_before[i]) << c.what << ", page " << i + 1;
    }
  }
}

TEST(ReadMarks, ADamagedFileGivesNoMarksAndIsReplacedWholeAtTheNextWrite) {
  const std::string good = File({3, 70000});
  // A file of no bytes counts as damaged too, and is reported like the others.
  const std::string kDamaged[] = {"", "QRDM", good.substr(0, good.size() - 1), "not a file of marks at all"};
  for (const std::string& damaged : kDamaged) {
    Harness h;
    test::PlayStory(h, test::Pages({"いち", "に"}), damaged);
    EXPECT_EQ(ReadMarkCount(h.e), 0u) << damaged.size();
    EXPECT_EQ(h.Count("ReadMarksDamaged"), 1) << damaged.size();
    std::optional<std::string> after = test::ReadAndClose(h, 1);
    ASSERT_TRUE(after.has_value());
    std::optional<std::vector<uint64_t>> marks = DecodeReadMarks(Bytes(*after));
    ASSERT_TRUE(marks.has_value()) << damaged.size();
    // One page was read, so one mark is expected: nothing of the damaged file, not even the intact
    // marks of the shortened one, gets into the new file.
    EXPECT_EQ(marks->size(), 1u) << damaged.size();
  }
}

TEST(ReadMarks, AFileThatCannotBeWrittenLeavesTheMarksForThisRun) {
  Harness h;
  h.files.FailWrites("quillo-read.dat");
  test::PlayStory(h, test::Pages({"いち", "に"}));
  test::ReadAndClose(h, 1);
  // The failed write is reported once, takes nothing from the marks in memory and leaves no file
  // behind.
  EXPECT_EQ(ReadMarkCount(h.e), 1u);
  EXPECT_EQ(h.Count("ReadMarksNotKept"), 1);
  EXPECT_FALSE(h.files.Get("quillo-read.dat").has_value());
}

TEST(ReadMarks, TheFileGoesBesideTheConfiguration) {
  Harness h;
  std::string text;
  for (const std::string& l : test::Pages({"いち"})) text += test::Sjis(l) + "\r\n";
  h.files.Put("quill.plt", "SetMode( PLAY )\r\nMesWindowCreate( w )\r\n" + text + "end\r\n");
  // The folder given to Start goes in front of the marks file's name. Both places are checked, so
  // a second copy in the working folder would fail the test as well.
  h.Start("saves/");
  test::ReadAndClose(h, 1);
  EXPECT_TRUE(h.files.Get("saves/quillo-read.dat").has_value());
  EXPECT_FALSE(h.files.Get("quillo-read.dat").has_value());
}

}  // namespace
}  // namespace quillo
