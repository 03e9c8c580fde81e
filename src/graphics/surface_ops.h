#pragma once
// Block operations on surfaces: copy, AND, OR and solid fill, each clipped
// against both the source and the destination. Source pixels outside the
// source picture (or an empty one) draw nothing.

#include <cstdint>

#include "platform/surface.h"

namespace quillo {

enum class BlitOp : uint8_t { Copy, And, Or };

// Combines the w x h rectangle at (sx, sy) of `src` into `dst` at (dx, dy).
void Blit(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h, BlitOp op = BlitOp::Copy);

// Fills the w x h rectangle at (x, y) with an XRGB colour.
void FillRect(Surface& dst, int x, int y, int w, int h, uint32_t xrgb);

// A colour as scripts write it, 0xBBGGRR (red lowest), as an XRGB pixel.
constexpr uint32_t FromColorRef(uint32_t bbggrr) {
  return ((bbggrr & 0xFF) << 16) | (bbggrr & 0xFF00) | ((bbggrr >> 16) & 0xFF);
}

}  // namespace quillo
