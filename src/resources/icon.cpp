#include "resources/icon.h"

#include <cmath>
#include <vector>

namespace quillo {
namespace {

uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// The icon's colour at a point of its 32 x 32 square.
uint32_t Sample(double x, double y) {
  double cx = x - 16, cy = y - 16;
  double r = std::sqrt(cx * cx + cy * cy);
  uint32_t p = 0;
  if (r <= 15.5) {
    int shade = static_cast<int>(60 + 50 * (1 - r / 15.5));
    p = Argb(255, 20, 30, shade + 40);
  }
  // The feather: a band along the diagonal from (7, 26) to (25, 5),
  // widest in its upper half, with its shaft in the middle.
  double t = ((x - 7) * 18 - (y - 26) * 21) / (18.0 * 18 + 21.0 * 21);
  double px = 7 + 18 * t, py = 26 - 21 * t;
  double d = std::hypot(x - px, y - py);
  if (t >= 0 && t <= 1) {
    double half = t < 0.25 ? 0.6 : 0.6 + 3.4 * std::sin((t - 0.25) / 0.75 * 3.14159);
    if (d <= half) p = d < 0.7 ? Argb(255, 150, 130, 90) : Argb(255, 245, 240, 225);
  }
  // A drop of ink at the nib.
  if (std::hypot(x - 6, y - 27.5) <= 1.6) p = Argb(255, 5, 5, 15);
  return p;
}

Icon Draw() {
  Icon icon;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) icon.pixels[y * 32 + x] = Sample(x + 0.5, y + 0.5);
  }
  return icon;
}

}  // namespace

std::vector<uint32_t> ProgramIconPixels(int size) {
  std::vector<uint32_t> out(static_cast<size_t>(size) * static_cast<size_t>(size));
  if (size == 32) {
    const Icon& icon = ProgramIcon();
    out.assign(icon.pixels, icon.pixels + 32 * 32);
    return out;
  }
  // Larger and smaller sizes: 4 x 4 samples a pixel, mixed by their alpha.
  constexpr int kSamples = 4;
  double unit = 32.0 / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double a = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          uint32_t p = Sample((x + (sx + 0.5) / kSamples) * unit, (y + (sy + 0.5) / kSamples) * unit);
          double pa = (p >> 24) / 255.0;
          a += pa;
          r += pa * ((p >> 16) & 0xFF);
          g += pa * ((p >> 8) & 0xFF);
          b += pa * (p & 0xFF);
        }
      }
      uint32_t p = 0;
      if (a > 0) {
        p = Argb(static_cast<int>(a * 255 / (kSamples * kSamples) + 0.5), static_cast<int>(r / a + 0.5),
                 static_cast<int>(g / a + 0.5), static_cast<int>(b / a + 0.5));
      }
      out[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = p;
    }
  }
  return out;
}

const Icon& ProgramIcon() {
  static const Icon icon = Draw();
  return icon;
}

}  // namespace quillo
