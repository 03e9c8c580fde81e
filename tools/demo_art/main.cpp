// demo_art: draws the demo game's pictures and writes them as X256 files.
//   demo_art GAME_DIR
// Everything is drawn by code: here the first scenario's skies, hall, ghost
// with its mask, letter and the title in the Japanese font; the other
// pictures in one file for each part of the game.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "anim_art.h"
#include "choices_art.h"
#include "convert.h"
#include "name_screen.h"
#include "paint.h"
#include "platform/codec.h"
#include "platform/glyphs.h"
#include "platform/surface.h"
#include "scenario_art.h"
#include "title_art.h"

namespace {

using namespace quillo;
using demo_art::Box;
using demo_art::Save;

uint32_t Rgb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

// A vertical gradient from `top` to `bottom` (each r, g, b).
void Sky(Surface& s, const double top[3], const double bottom[3]) {
  for (int y = 0; y < s.height; ++y) {
    double t = static_cast<double>(y) / (s.height - 1);
    // Bands of eight lines keep the colour count low and the rows packable.
    t = std::floor(t * 32) / 32;
    uint32_t c =
        Rgb(top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t, top[2] + (bottom[2] - top[2]) * t);
    std::fill(s.row(y), s.row(y) + s.width, c);
  }
}

void Disc(Surface& s, double cx, double cy, double r, uint32_t c) {
  for (int y = std::max(0, static_cast<int>(cy - r)); y < std::min(s.height, static_cast<int>(cy + r) + 1); ++y) {
    for (int x = std::max(0, static_cast<int>(cx - r)); x < std::min(s.width, static_cast<int>(cx + r) + 1); ++x) {
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) s.row(y)[x] = c;
    }
  }
}

void Text(GlyphRenderer& glyphs, int font, Surface& s, int x, int y, const char* utf8, uint32_t c, uint32_t shadow) {
  std::string sjis;
  Utf8ToSjis(utf8, sjis);
  glyphs.Draw(font, s, x + 2, y + 2, sjis, shadow);
  glyphs.Draw(font, s, x, y, sjis, c);
}

Surface Title(GlyphRenderer& glyphs) {
  Surface s(640, 480);
  const double top[3] = {10, 20, 60}, bottom[3] = {120, 60, 110};
  Sky(s, top, bottom);
  for (int i = 0; i < 60; ++i) s.row((i * 37) % 300)[(i * 113) % 640] = 0xFFFFFF;  // stars
  Disc(s, 520, 110, 46, Rgb(250, 240, 200));
  Disc(s, 540, 100, 40, Rgb(18, 26, 72));  // a crescent
  Box(s, 0, 400, 640, 480, Rgb(20, 16, 30));
  int big = glyphs.AddFont(FontSpec{48, 24, 700, false, ""});
  int small = glyphs.AddFont(FontSpec{16, 8, 700, false, ""});
  Text(glyphs, big, s, 104, 170, "クイロの見本ゲーム", 0xFFFFFF, Rgb(60, 20, 80));
  Text(glyphs, small, s, 232, 250, "Ｑｕｉｌｌｏ　Ｖｅｒ１．０", Rgb(230, 220, 255), 0);
  return s;
}

Surface Night() {
  Surface s(640, 480);
  const double top[3] = {0, 0, 20}, bottom[3] = {30, 50, 90};
  Sky(s, top, bottom);
  for (int i = 0; i < 12; ++i) Box(s, i * 56, 330 - (i * 29) % 90, i * 56 + 48, 480, Rgb(10, 12, 24));  // roofs
  for (int i = 0; i < 30; ++i)
    Box(s, 10 + (i * 97) % 620, 360 + (i * 31) % 100, 16 + (i * 97) % 620, 368 + (i * 31) % 100,
        Rgb(240, 200, 90));  // windows
  return s;
}

Surface Hall() {
  Surface s(640, 480);
  const double top[3] = {90, 30, 20}, bottom[3] = {200, 110, 60};
  Sky(s, top, bottom);
  for (int x = 40; x < 640; x += 140) Box(s, x, 60, x + 36, 400, Rgb(60, 24, 18));  // pillars
  Box(s, 0, 400, 640, 480, Rgb(70, 40, 30));
  Box(s, 280, 140, 360, 400, Rgb(40, 20, 16));  // the door
  Disc(s, 348, 280, 5, Rgb(220, 180, 60));
  return s;
}

// A ghost on black (left half) and its mask, black where it covers (right half).
Surface Ghost() {
  Surface s(128, 64);
  Box(s, 64, 0, 128, 64, 0xFFFFFF);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      double dx = x - 32, dy = y - 26;
      bool body =
          (dx * dx + dy * dy < 22 * 22) || (y >= 26 && y < 58 && std::abs(dx) < 22 && !((x / 7) % 2 == 0 && y > 52));
      if (!body) continue;
      bool eye = (std::abs(dx + 8) < 3 || std::abs(dx - 8) < 3) && std::abs(dy + 2) < 4;
      s.row(y)[x] = eye ? Rgb(20, 20, 60) : Rgb(235, 240, 255);
      s.row(y)[x + 64] = 0;
    }
  }
  return s;
}

Surface Letter(GlyphRenderer& glyphs) {
  Surface s(240, 120);
  Box(s, 0, 0, 240, 120, Rgb(240, 228, 200));
  Box(s, 0, 0, 240, 4, Rgb(150, 110, 70));
  Box(s, 0, 116, 240, 120, Rgb(150, 110, 70));
  int font = glyphs.AddFont(FontSpec{16, 8, 400, false, ""});
  Text(glyphs, font, s, 16, 24, "この物語の続きは、", Rgb(60, 40, 30), Rgb(220, 205, 180));
  Text(glyphs, font, s, 16, 52, "まだ書かれていない。", Rgb(60, 40, 30), Rgb(220, 205, 180));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: demo_art GAME_DIR\n";
    return 2;
  }
  std::filesystem::path dir = argv[1];
  GlyphRenderer glyphs;
  bool ok = Save(dir / "TITLE.BMP", Title(glyphs)) && Save(dir / "NIGHT.BMP", Night()) &&
            Save(dir / "trap" / "TITLE.BMP", Title(glyphs)) && Save(dir / "trap" / "NIGHT.BMP", Night()) &&
            Save(dir / "trap" / "HALL.BMP", Hall()) && Save(dir / "trap" / "GHOST.BMP", Ghost()) &&
            Save(dir / "trap" / "LETTER.BMP", Letter(glyphs)) && demo_art::DrawAnimationArt(dir) &&
            DrawChoicePictures(dir) && SaveNameScreen(glyphs, dir) && demo_art::DrawTitleArt(glyphs, dir) &&
            demo_art::DrawScenarioArt(glyphs, dir);
  return ok ? 0 : 1;
}
