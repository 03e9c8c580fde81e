#pragma once
// Bounded copies into the engine's fixed-size fields: a longer text is cut,
// the field is always terminated, nothing is written past it. The engine's
// 32-bit arithmetic, which wraps as it always did. And the cells a line of
// text is drawn in.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/codec.h"

namespace quillo {

// Copies `src` into dst[0..cap-1], cut to cap - 1 bytes, zero-terminated.
inline void CopyField(char* dst, size_t cap, std::string_view src) {
  if (cap == 0) return;
  size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
  if (n > 0) std::memmove(dst, src.data(), n);
  dst[n] = '\0';
}

template <size_t N>
inline void CopyField(char (&dst)[N], std::string_view src) {
  CopyField(dst, N, src);
}

// The zero-terminated text held in a field (never reading past it).
template <size_t N>
inline std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

// A sum or product worked out in 64 bits, kept as the 32-bit value it wraps to.
constexpr int32_t Wrapping(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// The length of the cell of `line` that starts at `at` (0 at the end). A
// line is drawn in cells of two bytes, and a cell never splits a
// double-byte character: a one-byte character just before one takes a cell
// of its own, and the character starts the next cell. Two one-byte
// characters share a cell; a lead byte with nothing after it is a cell of
// one byte.
constexpr size_t TextCellLength(std::string_view line, size_t at) {
  if (at >= line.size()) return 0;
  size_t left = line.size() - at;
  if (SjisCharLength(static_cast<unsigned char>(line[at])) == 2) return left < 2 ? left : 2;
  if (left >= 2 && SjisCharLength(static_cast<unsigned char>(line[at + 1])) == 2) return 1;
  return left < 2 ? left : 2;
}

// Calls `draw(cell, index)` for each cell of `line` in turn.
template <typename Draw>
void ForEachTextCell(std::string_view line, Draw&& draw) {
  size_t index = 0;
  for (size_t at = 0; at < line.size(); ++index) {
    size_t n = TextCellLength(line, at);
    draw(line.substr(at, n), index);
    at += n;
  }
}

}  // namespace quillo
