#pragma once
// Argument reading with the rules of the standard formatted scan, for the
// formats of the command table:
//   - a blank in the format matches any run of white space, including none;
//   - any other literal character must be the next character of the line;
//   - %d reads a signed decimal number, %x / %X (with or without l) a
//     hexadecimal one (an optional 0x is accepted), %s a word up to white
//     space; a width (%1d, %01d, %3d, %4d) limits the characters read;
//   - reading stops at the first mismatch; later arguments are not set.
// Numbers are 32-bit and wrap as the old 32-bit reader's did.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillo {

constexpr int kMaxScanArgs = 12;
// Words are kept whole (a line holds at most 127 bytes); each command cuts
// them to its own field when it stores them.
constexpr size_t kScanWordSize = 128;

struct ScanResult {
  int count = 0;  // conversions made before the first mismatch
  int32_t num[kMaxScanArgs] = {};
  char word[kMaxScanArgs][kScanWordSize] = {};

  // Argument i, numbered by its place in the format; 0 or "" when not read.
  int32_t Int(int i) const { return i >= 0 && i < kMaxScanArgs ? num[i] : 0; }
  uint32_t Hex(int i) const { return static_cast<uint32_t>(Int(i)); }
  std::string_view Word(int i) const;
  bool Has(int i) const { return i < count; }
};

// Reads `line` (up to its terminating zero) with `format`.
ScanResult ScanArgs(std::string_view line, const char* format);

// A decimal number over exactly `count` characters from `at` (what the line
// holds of them): blanks first, then an optional sign and digits up to the
// first other character; no digits give 0. The fixed columns of LOCATE and
// the wait marker are read this way.
int32_t FixedNumber(std::string_view line, size_t at, size_t count);

}  // namespace quillo
