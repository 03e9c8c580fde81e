// The Shift-JIS codec, the JSON escapes, the trace line format and the glyphs text is drawn with.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/codec.h"
#include "platform/glyphs.h"
#include "platform/json_text.h"
#include "platform/trace.h"

namespace quillo {
namespace {

TEST(Codec, ShiftJisToUtf8) {
  struct Case {
    const char* sjis;
    const char* utf8;
  };
  const Case kCases[] = {
      {"\x81\x40", "\u3000"},        // full-width space
      {"\x81\x97", "\uFF20"},        // ＠, the name marker's character
      {"\x83\x94", "\u30F4"},        // ヴ
      {"\xB1\xDD", "\uFF71\uFF9D"},  // half-width kana
      {"a\\b", "a\\b"},              // 0x5C stays a backslash
      {"~", "~"},
      {"\x82\xA0\x82", "\u3042\uFFFD"},  // a lone lead byte at the end
      {"\x81\x20x", "\uFFFD x"},         // a lead byte without a trail byte
      {"\xFF", "\uFFFD"},
      {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.sjis;
}

TEST(Codec, Utf8ToShiftJisRoundTripsAndRefusesWhatItCannotWrite) {
  std::string out;
  ASSERT_TRUE(Utf8ToSjis("クイロ　Ver１．０ｱ", out));
  EXPECT_EQ(SjisToUtf8(out), "クイロ　Ver１．０ｱ");
  EXPECT_FALSE(Utf8ToSjis("emoji \U0001F600", out));
  EXPECT_FALSE(Utf8ToSjis("\xC3", out));  // not UTF-8
}

TEST(Codec, LeadBytes) {
  EXPECT_EQ(SjisCharLength(0x81), 2);
  EXPECT_EQ(SjisCharLength(0x9F), 2);
  EXPECT_EQ(SjisCharLength(0xA0), 1);
  EXPECT_EQ(SjisCharLength(0xB1), 1);
  EXPECT_EQ(SjisCharLength(0xE0), 2);
  EXPECT_EQ(SjisCharLength(0xFC), 2);
  EXPECT_EQ(SjisCharLength(0xFD), 1);
  EXPECT_EQ(SjisCharLength('A'), 1);
}

TEST(Json, EscapesWhatJsonRequires) {
  std::string out = JsonText(Json("a\"b\\c\r\n\t\x01\x7F"));
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\r\\n\\t\\u0001\\u007f\"");
}

TEST(Json, BackspaceAndFormFeedAsUEscapesAndBytesThatAreNotUtf8AsReplacements) {
  EXPECT_EQ(JsonText(Json("\b\f\\b")), "\"\\u0008\\u000c\\\\b\"");
  EXPECT_EQ(JsonText(Json("a\xFF")), "\"a\xEF\xBF\xBD\"");
  Json object = Json::object();
  object["z"] = 1;
  object["a"] = Json::array({true, "x"});
  EXPECT_EQ(JsonText(object), "{\"z\":1,\"a\":[true,\"x\"]}") << "keys in the order they were added";
}

TEST(Trace, LinesCarryTimeCallAndFieldsWithTextInUtf8) {
  std::vector<std::string> lines = {"\x82\xA0", "b"};
  std::vector<int64_t> numbers = {1, -2};
  std::string line = FormatTraceLine(
      1250, "Page",
      {Text("text", "\x83\x4E\r\n"), Int("n", -5), Bool("ok", true), Lines("lines", lines), Ints("v", numbers)});
  EXPECT_EQ(line,
            "{\"t\":1250,\"call\":\"Page\",\"text\":\"ク\\r\\n\",\"n\":-5,\"ok\":true,\"lines\":[\"あ\",\"b\"],\"v\":["
            "1,-2]}");
}

}  // namespace
}  // namespace quillo

namespace quillo {
namespace {

// The pixels `sjis` is drawn with in a 16-pixel cell: one string a row, '#' for ink.
std::vector<std::string> Drawn(std::string_view sjis) {
  GlyphRenderer glyphs;
  int font = glyphs.AddFont(FontSpec{16, 8, 400, true, {}});
  Surface s(16, 16);
  EXPECT_TRUE(glyphs.Draw(font, s, 0, 0, sjis, 0xFFFFFF)) << "no Japanese font";
  std::vector<std::string> rows;
  for (int y = 0; y < s.height; ++y) {
    std::string row;
    for (int x = 0; x < 8; ++x) row += s.row(y)[x] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// The longest run of ink in one row: a yen sign has its bars across, a
// backslash never more than a stroke's width.
int WidestRow(const std::vector<std::string>& rows) {
  int widest = 0;
  for (const std::string& row : rows) {
    int run = 0;
    for (char c : row) {
      run = c == '#' ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

TEST(Glyphs, TheByte5CIsDrawnAsTheYenSignAndTheCodecKeepsItABackslash) {
  std::vector<std::string> yen = Drawn("\x5C");
  std::string picture;
  for (const std::string& row : yen) picture += row + "\n";
  EXPECT_GE(WidestRow(yen), 5) << "bars across, as a yen sign has:\n" << picture;
  EXPECT_LE(WidestRow(Drawn("/")), 3) << "a slash, drawn as a slash";
  EXPECT_EQ(SjisCodePoint("\x5C"), U'\u00A5');
  EXPECT_EQ(SjisToUtf8("trap\\bg.bmp"), "trap\\bg.bmp") << "names keep it as the separator";
  EXPECT_EQ(SjisCodePoint("\x81\x8F"), U'\uFFE5') << "the full-width yen stays itself";
}

}  // namespace
}  // namespace quillo
