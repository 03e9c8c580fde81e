#pragma once
// The project's one text codec: Shift-JIS (code page 932) to and from UTF-8,
// through glibc's iconv. The engine keeps Shift-JIS bytes everywhere and
// converts only where text leaves it (drawing, dialogs, traces).

#include <string>
#include <string_view>

namespace quillo {

// Never fails: an invalid byte, a lead byte without its trail byte, or an
// unassigned code becomes U+FFFD and the conversion goes on.
std::string SjisToUtf8(std::string_view sjis);

// False when the input is not UTF-8 or holds a character Shift-JIS cannot
// write; `out` then holds the text converted up to that point.
bool Utf8ToSjis(std::string_view utf8, std::string& out);

// Length of the Shift-JIS character starting with byte `lead`: 2 for a lead
// byte (0x81-0x9F, 0xE0-0xFC), else 1.
constexpr int SjisCharLength(unsigned char lead) {
  return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
}

// Whether `b` may follow a lead byte as the second byte of a character
// (0x40-0x7E, 0x80-0xFC).
constexpr bool IsSjisTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace quillo
