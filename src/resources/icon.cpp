#include "resources/icon.h"

#include <cmath>

namespace quillo {
namespace {

uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

Icon Draw() {
  Icon icon;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      double cx = x + 0.5 - 16, cy = y + 0.5 - 16;
      double r = std::sqrt(cx * cx + cy * cy);
      uint32_t p = 0;
      if (r <= 15.5) {
        int shade = static_cast<int>(60 + 50 * (1 - r / 15.5));
        p = Argb(255, 20, 30, shade + 40);
      }
      // The feather: a band along the diagonal from (7, 26) to (25, 5),
      // widest in its upper half, with its shaft in the middle.
      double t = ((x + 0.5 - 7) * 18 - (y + 0.5 - 26) * 21) / (18.0 * 18 + 21.0 * 21);
      double px = 7 + 18 * t, py = 26 - 21 * t;
      double d = std::hypot(x + 0.5 - px, y + 0.5 - py);
      if (t >= 0 && t <= 1) {
        double half = t < 0.25 ? 0.6 : 0.6 + 3.4 * std::sin((t - 0.25) / 0.75 * 3.14159);
        if (d <= half) p = d < 0.7 ? Argb(255, 150, 130, 90) : Argb(255, 245, 240, 225);
      }
      // A drop of ink at the nib.
      if (std::hypot(x + 0.5 - 6, y + 0.5 - 27.5) <= 1.6) p = Argb(255, 5, 5, 15);
      icon.pixels[y * 32 + x] = p;
    }
  }
  return icon;
}

}  // namespace

const Icon& ProgramIcon() {
  static const Icon icon = Draw();
  return icon;
}

}  // namespace quillo
