#pragma once
// Bounded copies into the engine's fixed-size fields: a longer text is cut,
// the field is always terminated, nothing is written past it. And the
// engine's 32-bit arithmetic, which wraps as it always did.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

}  // namespace quillo
