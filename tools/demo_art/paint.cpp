/*
 * Drawing primitives and the file writer shared by the demo's pictures. Each primitive writes
 * 0xRRGGBB pixels straight into the caller's surface, so later calls cover earlier ones. Box and
 * Disc clip to the surface; Sky, Stars and Copy don't, so their callers must pass ranges that fit.
 * Save comes last, encoding the finished surface before it touches the disk.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

#include "convert.h"
#include "platform/codec.h"

namespace demo_art {

using quillo::Surface;

// Clamping before the shifts keeps an out-of-range channel from spilling into its neighbour:
// Rgb(300, 0, -5) gives 0xFF0000.
uint32_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

void Box(Surface& s, int x0, int y0, int x1, int y1, uint32_t c) {
  for (int y = std::max(0, y0); y < std::min(s.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(s.width, x1); ++x) s.row(y)[x] = c;
  }
}

void Disc(Surface& s, double cx, double cy, double rx, double ry, uint32_t c) {
  // The cast truncates, so the +1 keeps the ellipse's far edge inside the scanned rectangle; the
  // test below decides each pixel. Both radii must be nonzero.
  int y0 = std::max(0, static_cast<int>(cy - ry)), y1 = std::min(s.height - 1, static_cast<int>(cy + ry) + 1);
  int x0 = std::max(0, static_cast<int>(cx - rx)), x1 = std::min(s.width - 1, static_cast<int>(cx + rx) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      double dx = (x - cx) / rx, dy = (y - cy) / ry;
      if (dx * dx + dy * dy <= 1) s.row(y)[x] = c;
    }
  }
}

void Sky(Surface& s, uint32_t top, uint32_t bottom, int height) {
  if (height < 0) height = s.height;
  auto ch = [](uint32_t c, int k) { return static_cast<int>((c >> k) & 0xFF); };
  for (int y = 0; y < height; ++y) {
    // The floor gives bands 0 to 29, and dividing by 29 makes the last band exactly `bottom`. With
    // 480 rows a band is 16 rows high.
    double t = std::floor(static_cast<double>(y) / height * 30) / 29;
    uint32_t c = Rgb(static_cast<int>(ch(top, 16) + (ch(bottom, 16) - ch(top, 16)) * t),
                     static_cast<int>(ch(top, 8) + (ch(bottom, 8) - ch(top, 8)) * t),
                     static_cast<int>(ch(top, 0) + (ch(bottom, 0) - ch(top, 0)) * t));
    std::fill(s.row(y), s.row(y) + s.width, c);
  }
}

void Stars(Surface& s, int count, int max_y, int width) {
  // Fixed multipliers scatter the stars the same way on every run; max_y and width must be above
  // zero.
  for (int i = 0; i < count; ++i) s.row((i * 53) % max_y)[(i * 151 + 17) % width] = 0xFFFFFF;
}

void Copy(Surface& to, int dx, int dy, const Surface& from, int sx, int sy, int w, int h) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) to.row(dy + y)[dx + x] = from.row(sy + y)[sx + x];
  }
}

std::string Sjis(const char* utf8) {
  std::string out;
  quillo::Utf8ToSjis(utf8, out);
  return out;
}

void Text(quillo::GlyphRenderer& g, int font, Surface& s, int x, int y, const char* utf8, uint32_t c) {
  g.Draw(font, s, x, y, Sjis(utf8), c);
}

bool Save(const std::filesystem::path& path, const Surface& s) {
  std::string error;
  auto file = quillo::x256tool::Encode(s, {quillo::x256tool::Packing::Smallest, 0}, error);
  if (!file) {
    std::cerr << "demo_art: " << path << ": " << error << "\n";
    return false;
  }
  // The folder must exist before the stream opens, since ofstream doesn't create directories.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
  return static_cast<bool>(out);
}

}  // namespace demo_art
