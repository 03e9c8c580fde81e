#include "name_screen.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

#include "convert.h"
#include "paint.h"
#include "platform/codec.h"
#include "screens/name_input.h"

namespace {

using namespace quillo;
using demo_art::Box;
using demo_art::Rgb;
using demo_art::Save;
using demo_art::Text;

// A raised panel: light top and left edges, dark bottom and right.
void Panel(Surface& s, int x0, int y0, int x1, int y1, uint32_t face, uint32_t light, uint32_t dark) {
  Box(s, x0, y0, x1, y1, face);
  Box(s, x0, y0, x1, y0 + 1, light);
  Box(s, x0, y0, x0 + 1, y1, light);
  Box(s, x0, y1 - 1, x1, y1, dark);
  Box(s, x1 - 1, y0, x1, y1, dark);
}

// Text centred in the span [x0, x1) for a font of 8 pixels a byte.
void Centred(GlyphRenderer& glyphs, int font, Surface& s, int x0, int x1, int y, const char* utf8, uint32_t c) {
  std::string sjis;
  Utf8ToSjis(utf8, sjis);
  glyphs.Draw(font, s, x0 + (x1 - x0 - 8 * static_cast<int>(sjis.size())) / 2, y, sjis, c);
}

const uint32_t kInk = Rgb(40, 30, 70);
const uint32_t kPaper = Rgb(250, 244, 226);

Surface KanaScreen(GlyphRenderer& glyphs) {
  Surface s(640, 480);
  for (int y = 0; y < 480; ++y) {
    int t = y / 16;  // bands of sixteen lines keep the colours few and the rows packable
    Box(s, 0, y, 640, y + 1, Rgb(30 + t, 36 + t, 80 + t * 2));
  }
  int font = glyphs.AddFont(FontSpec{16, 8, 700, false, ""});
  Centred(glyphs, font, s, 0, 640, 12, "主人公の名前を入れてください", Rgb(255, 240, 200));

  // The name box: five cells from x 255, the mark below them at y 68.
  Panel(s, 243, 37, 407, 77, Rgb(18, 20, 48), Rgb(10, 10, 30), Rgb(120, 120, 170));
  for (int i = 0; i < 5; ++i) Box(s, 255 + 24 * i + 1, 44, 255 + 24 * i + 23, 67, Rgb(28, 30, 64));

  Text(glyphs, font, s, 45, 80, "ひらがな", Rgb(200, 210, 255));
  Text(glyphs, font, s, 45, 229, "カタカナ", Rgb(200, 210, 255));
  for (int b = 1; b <= kKanaBlocks; ++b) {
    const KanaBlock& block = KanaBlockAt(b);
    Panel(s, block.left - 4, block.top - 4, block.left + 124, block.top + 129, Rgb(60, 64, 120), Rgb(110, 116, 180),
          Rgb(20, 22, 50));
    for (int r = 0; r < kKanaRows; ++r) {
      for (int c = 0; c < kKanaColumns; ++c) {
        std::string_view cell = KanaCell(b, c, r);
        if (cell == "\x81\x40") continue;  // a blank cell
        int x = block.left + kCellWidth * c, y = block.top + kCellHeight * r;
        Panel(s, x + 1, y + 1, x + kCellWidth - 1, y + kCellHeight - 1, kPaper, Rgb(255, 255, 255), Rgb(170, 160, 140));
        glyphs.Draw(font, s, x + 4, y + 5, cell, kInk);
      }
    }
  }

  // The delete and end buttons, where the screen takes their clicks.
  Panel(s, 24, 400, 128, 440, Rgb(120, 60, 70), Rgb(190, 120, 130), Rgb(50, 20, 30));
  Centred(glyphs, font, s, 24, 128, 412, "一字消す", Rgb(255, 255, 255));
  Panel(s, 504, 400, 608, 440, Rgb(50, 110, 70), Rgb(120, 190, 140), Rgb(20, 50, 30));
  Centred(glyphs, font, s, 504, 608, 412, "決定", Rgb(255, 255, 255));
  Centred(glyphs, font, s, 0, 640, 456, "五文字まで。何も入れなければ「暁」です。", Rgb(200, 210, 255));
  return s;
}

// The mark: a bar as wide as one character cell.
Surface Bar() {
  Surface s(24, 4);
  Box(s, 0, 0, 24, 4, Rgb(255, 210, 80));
  Box(s, 0, 3, 24, 4, Rgb(200, 140, 40));
  return s;
}

}  // namespace

bool SaveNameScreen(GlyphRenderer& glyphs, const std::filesystem::path& dir) {
  return Save(dir / "moji.bmp", KanaScreen(glyphs)) && Save(dir / "ber.bmp", Bar());
}
