/*
 * Reads numbers and words from a script line, either by a format string or from fixed columns.
 * ScanArgs walks the format and the line side by side, with Reader holding the position in the
 * line and doing each conversion. FixedNumber works without Reader, on a slice of the line cut out
 * beforehand.
 */
#include "reader/scan.h"

#include <cstring>

namespace quillo {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  // The base decides which digits count: 'a' has the value 10, which is a digit in base 16 but
  // gives -1 in base 10.
  return v < base ? v : -1;
}

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool at_end() const { return i_ >= s_.size(); }
  char peek() const { return at_end() ? '\0' : s_[i_]; }
  // Gives a zero past the end, so the test for a 0x prefix can look ahead without checking the
  // length.
  char peek(size_t ahead) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  void next() { ++i_; }
  void SkipSpace() {
    while (!at_end() && IsSpace(s_[i_])) ++i_;
  }

  // A number in `base` of at most `width` characters (0: no limit).
  bool Number(int base, size_t width, int32_t& out) {
    // Leading white space does not count towards the width, but a sign and a 0x prefix do.
    SkipSpace();
    size_t limit = width ? width : SIZE_MAX;
    size_t used = 0;
    bool negative = false;
    if (used < limit && (peek() == '+' || peek() == '-')) {
      negative = peek() == '-';
      next();
      ++used;
    }
    // The prefix is taken only when a hexadecimal digit follows. For "0xg" the number is the
    // single 0, and the x is left for the next item of the format.
    if (base == 16 && used + 1 < limit && peek() == '0' && (peek(1) == 'x' || peek(1) == 'X') &&
        DigitValue(peek(2), 16) >= 0) {
      next();
      next();
      used += 2;
    }
    // Unsigned arithmetic makes an overlong number wrap with a defined result: 4294967295 is
    // stored as -1.
    uint32_t value = 0;
    size_t digits = 0;
    while (used < limit && !at_end()) {
      int d = DigitValue(peek(), base);
      if (d < 0) break;
      value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
      next();
      ++used;
      ++digits;
    }
    // A sign without digits fails, and out keeps its earlier value.
    if (digits == 0) return false;
    out = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
  }

  bool Word(size_t width, char* out, size_t cap) {
    SkipSpace();
    if (at_end()) return false;
    size_t limit = width ? width : SIZE_MAX;
    size_t n = 0, kept = 0;
    while (n < limit && !at_end() && !IsSpace(peek())) {
      // Characters beyond the buffer are dropped but still consumed, so the next conversion starts
      // after the whole word.
      if (kept + 1 < cap) out[kept++] = peek();
      next();
      ++n;
    }
    out[kept] = '\0';
    return n > 0;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

int32_t FixedNumber(std::string_view line, size_t at, size_t count) {
  // substr throws when at lies past the end, so a short line gives an empty field and the result
  // 0.
  std::string_view field = at < line.size() ? line.substr(at, count) : std::string_view{};
  size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  uint32_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    value = value * 10 + static_cast<uint32_t>(field[i] - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

std::string_view ScanResult::Word(int i) const {
  if (i < 0 || i >= kMaxScanArgs) return {};
  return std::string_view(word[i], strnlen(word[i], kScanWordSize));
}

ScanResult ScanArgs(std::string_view line, const char* format) {
  ScanResult r;
  line = line.substr(0, strnlen(line.data(), line.size()));
  Reader in(line);
  const char* f = format;
  int index = 0;
  while (*f) {
    if (IsSpace(*f)) {
      in.SkipSpace();
      ++f;
      continue;
    }
    if (*f != '%') {
      if (in.at_end() || in.peek() != *f) break;
      in.next();
      ++f;
      continue;
    }
    ++f;
    if (*f == '%') {
      in.SkipSpace();
      if (in.peek() != '%') break;
      in.next();
      ++f;
      continue;
    }
    // A leading zero does not alter the width: "%01d" gives 0, then 0 * 10 + 1 = 1.
    size_t width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + static_cast<size_t>(*f++ - '0');
    while (*f == 'l' || *f == 'h') ++f;
    // At the end of the format f stays on the terminating zero; the switch then fails and the scan
    // ends.
    char conv = *f ? *f++ : '\0';
    if (index >= kMaxScanArgs) break;
    bool ok = false;
    switch (conv) {
      case 'd': ok = in.Number(10, width, r.num[index]); break;
      case 'x':
      case 'X': ok = in.Number(16, width, r.num[index]); break;
      case 's': ok = in.Word(width, r.word[index], kScanWordSize); break;
      default: break;
    }
    if (!ok) break;
    // Numbers and words share one index. "12 abc" read with "%d %s %d" sets num[0] to 12 and
    // word[1] to "abc", then stops with count 2.
    ++index;
    r.count = index;
  }
  return r;
}

}  // namespace quillo
