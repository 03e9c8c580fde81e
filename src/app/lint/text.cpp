/*
 * Byte-level helpers for trimming, cutting, comparing and quoting script text. Those that return a
 * view point into the caller's bytes, which must outlive it, while Lower and Quote build new
 * strings. Trimmed builds on WithoutLineEnd, and Distance on Lower.
 */
#include "app/lint/text.h"

#include <algorithm>
#include <vector>

#include "core/bytes.h"
#include "platform/codec.h"

namespace quillo::lint {

char First(std::string_view s) { return s.empty() ? '\0' : s[0]; }
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view WithoutLineEnd(std::string_view s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view Trimmed(std::string_view s) {
  s = WithoutLineEnd(s);
  size_t a = s.find_first_not_of(" \t");
  // Blank text ends here, so the search from the back below is sure to find a character.
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view Head(std::string_view sjis, size_t n) {
  size_t at = 0;
  while (at < sjis.size()) {
    size_t next = at + static_cast<size_t>(SjisCharLength(static_cast<unsigned char>(sjis[at])));
    // With n = 3 and two two-byte characters, the second would end at 4, so 2 bytes are kept.
    if (next > n) break;
    at = next;
  }
  return sjis.substr(0, at);
}

std::string Quote(std::string_view sjis) { return "\xE2\x80\x9C" + SjisToUtf8(WithoutLineEnd(sjis)) + "\xE2\x80\x9D"; }

std::string_view TagText(const char (&tag)[kLabelNameSize]) { return WithoutLineEnd(FieldText(tag)); }

std::string_view LeadingWord(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && IsWordChar(line[n])) ++n;
  return line.substr(0, n);
}

// Keeps one row of the edit table, where row[j] is the cost of turning the part of x read so far
// into y's first j bytes. "ab" against "b" gives 1.
size_t Distance(std::string_view a, std::string_view b) {
  std::string x = Lower(a), y = Lower(b);
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      // Saved before it is overwritten, as the next column needs it as its diagonal.
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[y.size()];
}

}  // namespace quillo::lint
