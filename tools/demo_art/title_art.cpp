/*
 * Paints five 640x480 menu screens and saves each as its own picture. DrawTitleArt registers three
 * fonts once and hands them to the screen functions, which start from the same night-sky
 * background and lay captions and buttons over it. Button rectangles are fixed pixel coordinates,
 * and labels are centred by computing their width from the Shift-JIS byte count.
 */
#include "title_art.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>

#include "convert.h"
#include "paint.h"
#include "platform/codec.h"
#include "platform/surface.h"

namespace demo_art {
namespace {

using quillo::FontSpec;
using quillo::GlyphRenderer;
using quillo::Surface;

// Font numbers returned by AddFont. DrawTitleArt fills them by position, so the order here must
// match its initialiser.
struct Fonts {
  int big, mid, small;
};

// Text with a one-pixel shadow.
void Text(GlyphRenderer& g, int font, Surface& s, int x, int y, const char* utf8, uint32_t c, uint32_t shadow) {
  std::string sjis = Sjis(utf8);
  // The shadow goes down first so that the text itself covers it where they overlap.
  g.Draw(font, s, x + 1, y + 1, sjis, shadow);
  g.Draw(font, s, x, y, sjis, c);
}

// Text centred on (cx, cy); `cell` is the font's half-width cell.
void CentredText(GlyphRenderer& g, int font, int cell, int height, Surface& s, int cx, int cy, const char* utf8,
                 uint32_t c, uint32_t shadow) {
  // A half-width character takes one Shift-JIS byte and a full-width one two, so bytes times
  // `cell` is the width in pixels. Five kana in the 10-pixel font make 10 bytes, 100 pixels, and
  // start 50 left of cx.
  int w = static_cast<int>(Sjis(utf8).size()) * cell;
  Text(g, font, s, cx - w / 2, cy - height / 2, utf8, c, shadow);
}

// Colours as 0xRRGGBB, set by position in the two constants below.
struct Look {
  uint32_t face, rim, text, shadow;
};
constexpr Look kButton{0x3C468C, 0xC8C8FF, 0xFFFFFF, 0x141428};
constexpr Look kLocked{0x505058, 0x8C8C94, 0xA0A0A8, 0x28282C};

// A button over the inclusive rectangle, its label in the middle.
void Button(GlyphRenderer& g, const Fonts& f, Surface& s, int left, int top, int right, int bottom, const char* label,
            const Look& look) {
  // Box excludes its right and bottom ends, hence the +1 for an inclusive rectangle. The face then
  // starts 3 pixels in and ends at right - 3, leaving a rim of 3 pixels on all sides.
  Box(s, left, top, right + 1, bottom + 1, look.rim);
  Box(s, left + 3, top + 3, right - 2, bottom - 2, look.face);
  // The 10 and 20 must match the cell width and height f.mid was registered with, or the label
  // drifts off centre.
  CentredText(g, f.mid, 10, 20, s, (left + right + 1) / 2, (top + bottom + 1) / 2, label, look.text, look.shadow);
}

Surface TitleBackground() {
  Surface s(640, 480);
  Sky(s, Rgb(10, 20, 60), Rgb(110, 60, 110));
  Stars(s, 70, 400, s.width);
  Disc(s, 560, 70, 34, 34, Rgb(250, 240, 200));
  // Painted in a dark sky tone over the moon, shifted right and up, so only a sliver at the lower
  // left stays lit. Both discs follow the stars and hide those beneath.
  Disc(s, 574, 62, 30, 30, Rgb(16, 26, 70));  // a crescent
  Box(s, 0, 440, 640, 480, Rgb(20, 16, 30));
  return s;
}

void Footer(GlyphRenderer& g, const Fonts& f, Surface& s, const char* utf8) {
  // Centred in the dark strip that TitleBackground paints from row 440 down.
  CentredText(g, f.small, 8, 16, s, 320, 458, utf8, Rgb(220, 210, 250), 0);
}

// The scenario buttons of the start and bonus screens stand, top to bottom,
// for scenarios 3, 0, 4, 1, 2.
constexpr const char* kByButton[5] = {"第四話　夢の通い路", "第一話　小さな罠", "第五話　追試の朝", "第二話　因果の糸",
                                      "第三話　わたしはわたし"};

Surface TopScreen(GlyphRenderer& g, const Fonts& f) {
  Surface s = TitleBackground();
  CentredText(g, f.big, 16, 32, s, 320, 52, "クイロの見本ゲーム", 0xFFFFFF, Rgb(60, 20, 80));
  Button(g, f, s, 187, 99, 452, 156, "はじめから", kButton);
  Button(g, f, s, 187, 216, 452, 273, "つづきから", kButton);
  Button(g, f, s, 187, 323, 452, 380, "おまけ", kButton);
  Footer(g, f, s, "右クリック・Ｅｓｃでメニュー");
  return s;
}

Surface StartScreen(GlyphRenderer& g, const Fonts& f) {
  Surface s = TitleBackground();
  CentredText(g, f.mid, 10, 20, s, 320, 26, "お話を選んでください", 0xFFFFFF, 0);
  // Inclusive top and bottom rows, unevenly spaced; LoadScreen repeats the same values.
  const int tops[5] = {51, 131, 212, 292, 376}, bottoms[5] = {108, 188, 268, 348, 424};
  for (int i = 0; i < 5; ++i) Button(g, f, s, 163, tops[i], 476, bottoms[i], kByButton[i], kButton);
  Footer(g, f, s, "右クリックで戻ります");
  return s;
}

Surface LoadScreen(GlyphRenderer& g, const Fonts& f) {
  Surface s = TitleBackground();
  CentredText(g, f.mid, 10, 20, s, 320, 26, "つづきから：データを選んでください", 0xFFFFFF, 0);
  const int tops[5] = {51, 131, 212, 292, 376}, bottoms[5] = {108, 188, 268, 348, 424};
  const char* labels[5] = {"データ１", "データ２", "データ３", "データ４", "データ５"};
  for (int i = 0; i < 5; ++i) Button(g, f, s, 163, tops[i], 476, bottoms[i], labels[i], kButton);
  Footer(g, f, s, "右クリックで戻ります");
  return s;
}

// The bonus screen, open (mmenu3.bmp) or locked (mmenu2.bmp): each
// scenario's button fills exactly the strip a locked one is patched over.
Surface BonusScreen(GlyphRenderer& g, const Fonts& f, bool locked) {
  Surface s = TitleBackground();
  CentredText(g, f.small, 8, 16, s, 320, 10, "おまけ：読み終えたお話の続き", Rgb(220, 210, 250), 0);
  for (int i = 0; i < 5; ++i) {
    // Both variants share this geometry, so a strip cut from one lands exactly on the other.
    // Button i covers rows 24 + 72i to 72 + 72i; the last ends at 360, clear of the back button at
    // 384.
    Button(g, f, s, 168, 24 + 72 * i, 472, 72 + 72 * i, locked ? "？？？　まだ見られません" : kByButton[i],
           locked ? kLocked : kButton);
  }
  Button(g, f, s, 163, 384, 476, 436, "もどる", kButton);
  return s;
}

}  // namespace

bool DrawTitleArt(GlyphRenderer& glyphs, const std::filesystem::path& dir) {
  // Braced initialisers run left to right, so the fonts are registered big, mid, small.
  Fonts f{glyphs.AddFont(FontSpec{32, 16, 700, false, ""}), glyphs.AddFont(FontSpec{20, 10, 700, false, ""}),
          glyphs.AddFont(FontSpec{16, 8, 400, false, ""})};
  // The && chain stops at the first failed save, leaving the later screens undrawn and the earlier
  // files in place.
  return Save(dir / "mmenu4.bmp", TopScreen(glyphs, f)) && Save(dir / "mmenu1.bmp", StartScreen(glyphs, f)) &&
         Save(dir / "mmenu5.bmp", LoadScreen(glyphs, f)) && Save(dir / "mmenu3.bmp", BonusScreen(glyphs, f, false)) &&
         Save(dir / "mmenu2.bmp", BonusScreen(glyphs, f, true));
}

}  // namespace demo_art
