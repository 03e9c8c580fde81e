// The pictures of the demo's choice scenes: a crossroads at dusk whose two
// signboards carry the picture menu's entries, and the tea house where the
// list menu is asked.

#include "choices_art.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

#include "convert.h"
#include "paint.h"
#include "platform/surface.h"

namespace {

using namespace quillo;
using demo_art::Save;

uint32_t Rgb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

void Fill(Surface& s, int x0, int y0, int x1, int y1, uint32_t c) {
  for (int y = std::max(0, y0); y < std::min(s.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(s.width, x1); ++x) s.row(y)[x] = c;
  }
}

// Bands of eight lines from `top` to `bottom` between rows y0 and y1.
void Bands(Surface& s, int y0, int y1, const double top[3], const double bottom[3]) {
  for (int y = y0; y < y1; ++y) {
    double t = std::floor(static_cast<double>(y - y0) / 8) * 8 / std::max(1, y1 - y0 - 1);
    Fill(s, 0, y, s.width, y + 1,
         Rgb(top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t, top[2] + (bottom[2] - top[2]) * t));
  }
}

// A signboard on its post; the menu writes its entry on the plate, whose
// inclusive corners are (x0, y0)-(x1, y1).
void Signboard(Surface& s, int x0, int y0, int x1, int y1) {
  int mid = (x0 + x1) / 2;
  Fill(s, mid - 5, y1, mid + 5, 330, Rgb(70, 45, 30));
  Fill(s, x0 - 4, y0 - 4, x1 + 5, y1 + 5, Rgb(60, 38, 24));
  Fill(s, x0, y0, x1 + 1, y1 + 1, Rgb(120, 80, 50));
  for (int y = y0 + 6; y < y1; y += 8) Fill(s, x0 + 2, y, x1 - 1, y + 1, Rgb(105, 70, 44));  // the grain
}

Surface Crossroads() {
  Surface s(640, 480);
  const double sky_top[3] = {40, 30, 80}, sky_low[3] = {230, 130, 90};
  Bands(s, 0, 260, sky_top, sky_low);
  const double field_top[3] = {60, 80, 40}, field_low[3] = {30, 50, 25};
  Bands(s, 260, 480, field_top, field_low);
  // Hills on the horizon.
  for (int x = 0; x < 640; ++x) {
    int h = static_cast<int>(250 - 30 * std::sin(x / 90.0) - 18 * std::sin(x / 37.0 + 1));
    Fill(s, x, h, x + 1, 262, Rgb(50, 40, 70));
  }
  // The road comes up from the bottom and forks left and right.
  for (int y = 262; y < 480; ++y) {
    double t = (y - 262) / 218.0;
    int half = static_cast<int>(8 + 90 * t);
    Fill(s, 320 - half, y, 320 + half, y + 1, Rgb(150, 120, 80));
    if (y < 340) {
      double u = (340 - y) / 78.0;
      int off = static_cast<int>(180 * u);
      int w = static_cast<int>(20 * (1 - u) + 4);
      Fill(s, 320 - off - w, y, 320 - off + w, y + 1, Rgb(150, 120, 80));
      Fill(s, 320 + off - w, y, 320 + off + w, y + 1, Rgb(150, 120, 80));
    }
  }
  Signboard(s, 120, 150, 279, 181);
  Signboard(s, 360, 150, 519, 181);
  return s;
}

Surface TeaHouse() {
  Surface s(640, 480);
  const double wall_top[3] = {90, 60, 40}, wall_low[3] = {150, 100, 60};
  Bands(s, 0, 300, wall_top, wall_low);
  Fill(s, 0, 300, 640, 480, Rgb(70, 45, 30));  // the floor
  for (int x = 0; x < 640; x += 64) Fill(s, x, 300, x + 2, 480, Rgb(55, 35, 24));
  Fill(s, 60, 60, 260, 220, Rgb(220, 200, 160));  // a paper window
  for (int x = 60; x <= 260; x += 40) Fill(s, x, 60, x + 3, 220, Rgb(80, 50, 30));
  for (int y = 60; y <= 220; y += 40) Fill(s, 60, y, 263, y + 3, Rgb(80, 50, 30));
  Fill(s, 300, 250, 620, 310, Rgb(110, 70, 40));  // the counter
  Fill(s, 300, 250, 620, 256, Rgb(140, 95, 55));
  // The keeper behind it: a head and shoulders in shadow.
  for (int y = 140; y < 250; ++y) {
    for (int x = 400; x < 520; ++x) {
      double dx = x - 460, dy = y - 170;
      bool head = dx * dx + dy * dy < 26 * 26;
      bool body = y > 190 && std::abs(dx) < 55 - (250 - y) / 3.0;
      if (head || body) s.row(y)[x] = Rgb(40, 28, 30);
    }
  }
  // A lantern on the left, lit.
  Fill(s, 330, 90, 334, 130, Rgb(40, 30, 20));
  for (int y = 130; y < 190; ++y) {
    for (int x = 300; x < 364; ++x) {
      double dx = (x - 332) / 30.0, dy = (y - 160) / 30.0;
      if (dx * dx + dy * dy < 1) s.row(y)[x] = Rgb(250, 180 + 40 * (1 - dx * dx - dy * dy), 90);
    }
  }
  return s;
}

}  // namespace

bool DrawChoicePictures(const std::filesystem::path& dir) {
  return Save(dir / "trap" / "CROSS.BMP", Crossroads()) && Save(dir / "trap" / "TEAHOUSE.BMP", TeaHouse());
}
