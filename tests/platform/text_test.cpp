// The Shift-JIS codec, the JSON escapes and the trace line format.

#include <gtest/gtest.h>

#include "platform/codec.h"
#include "platform/json_text.h"

#include <nlohmann/json.hpp>
#include "platform/trace.h"

namespace quillo {
namespace {

TEST(Codec, ShiftJisToUtf8) {
  struct Case {
    const char* sjis;
    const char* utf8;
  };
  const Case kCases[] = {
      {"\x81\x40", "\u3000"},            // full-width space
      {"\x81\x97", "\uFF20"},            // ＠, the name marker's character
      {"\x83\x94", "\u30F4"},            // ヴ
      {"\xB1\xDD", "\uFF71\uFF9D"},      // half-width kana
      {"a\\b", "a\\b"},                  // 0x5C stays a backslash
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
      1250, "Page", {Text("text", "\x83\x4E\r\n"), Int("n", -5), Bool("ok", true), Lines("lines", lines), Ints("v", numbers)});
  EXPECT_EQ(line, "{\"t\":1250,\"call\":\"Page\",\"text\":\"ク\\r\\n\",\"n\":-5,\"ok\":true,\"lines\":[\"あ\",\"b\"],\"v\":[1,-2]}");
}

}  // namespace
}  // namespace quillo
