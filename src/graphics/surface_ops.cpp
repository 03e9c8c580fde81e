#include "graphics/surface_ops.h"

#include <algorithm>
#include <cstring>

namespace quillo {

void Blit(Surface& dst, int dx_in, int dy_in, const Surface& src, int sx_in, int sy_in, int w_in, int h_in, BlitOp op) {
  if (src.empty() || dst.empty() || w_in <= 0 || h_in <= 0) return;
  // Clip against the source, then the destination, moving both corners
  // together (in 64 bits: script numbers may be anything).
  auto clip = [](int64_t& s, int64_t& d, int64_t& n, int64_t s_limit, int64_t d_limit) {
    if (s < 0) {
      d -= s;
      n += s;
      s = 0;
    }
    if (d < 0) {
      s -= d;
      n += d;
      d = 0;
    }
    n = std::min({n, s_limit - s, d_limit - d});
  };
  int64_t sx = sx_in, sy = sy_in, dx = dx_in, dy = dy_in, w64 = w_in, h64 = h_in;
  clip(sx, dx, w64, src.width, dst.width);
  clip(sy, dy, h64, src.height, dst.height);
  if (w64 <= 0 || h64 <= 0) return;
  int w = static_cast<int>(w64), h = static_cast<int>(h64);
  // The same surface as source and destination copies rows in a safe order.
  bool upward = &src == &dst && dy > sy;
  for (int i = 0; i < h; ++i) {
    int r = upward ? h - 1 - i : i;
    const uint32_t* s = src.row(static_cast<int>(sy) + r) + sx;
    uint32_t* d = dst.row(static_cast<int>(dy) + r) + dx;
    switch (op) {
      case BlitOp::Copy: std::memmove(d, s, static_cast<size_t>(w) * sizeof(uint32_t)); break;
      case BlitOp::And:
        for (int x = 0; x < w; ++x) d[x] &= s[x];
        break;
      case BlitOp::Or:
        for (int x = 0; x < w; ++x) d[x] |= s[x];
        break;
    }
  }
}

void FillRect(Surface& dst, int x, int y, int w, int h, uint32_t xrgb) {
  int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  int64_t x1 = std::min<int64_t>(int64_t{x} + w, dst.width), y1 = std::min<int64_t>(int64_t{y} + h, dst.height);
  if (x1 <= x0 || y1 <= y0) return;
  size_t n = static_cast<size_t>(x1 - x0);
  // The first row pixel by pixel, the others as copies of it.
  uint32_t* first = dst.row(static_cast<int>(y0)) + x0;
  std::fill_n(first, n, xrgb);
  for (int64_t r = y0 + 1; r < y1; ++r) std::memcpy(dst.row(static_cast<int>(r)) + x0, first, n * sizeof(uint32_t));
}

}  // namespace quillo
