#pragma once
// A picture in memory: width, height and 32-bit XRGB pixels, row by row from
// the top. Black is 0 and white 0xFFFFFF, so AND and OR masks work bitwise.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}

  bool empty() const { return pixels.empty(); }
  uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

// A rectangle as left, top and exclusive right, bottom.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool empty() const { return right <= left || bottom <= top; }
};

inline Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
              a.bottom > b.bottom ? a.bottom : b.bottom};
}

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

}  // namespace quillo
