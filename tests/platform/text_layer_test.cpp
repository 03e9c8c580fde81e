// The text layer: which characters of the screen still show, decided from
// its pixels, the screen without them, and the characters drawn smoothly
// at a larger scale.

#include "platform/text_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/glyphs.h"

namespace quillo {
namespace {

constexpr uint32_t kBackground = 0x203040;
constexpr uint32_t kText = 0xFFFFFF;
constexpr uint32_t kShadow = 0x000000;
constexpr int kLeft = 100, kTop = 200;
// あいうえお漢字: seven full-width cells.
const std::string kLine = "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x8A\xBF\x8E\x9A";

// A screen with a plain background, and a text layer that records what is drawn into it.
struct Screen {
  Screen() : surface(kScreenWidth, kScreenHeight) {
    Fill(Rect{0, 0, kScreenWidth, kScreenHeight}, kBackground);
    font = glyphs.AddFont(FontSpec{16, 8, 400, false, {}});
  }
  void Fill(const Rect& r, uint32_t xrgb) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) surface.row(y)[x] = xrgb;
  }
  void Draw(int x, int y, const std::string& sjis, uint32_t xrgb) {
    std::vector<DrawnCell> cells;
    ASSERT_TRUE(glyphs.Draw(font, surface, x, y, sjis, xrgb, &cells));
    for (DrawnCell& cell : cells) layer.Record(std::move(cell));
  }
  // The page: its shadow one pixel down and right, then the text.
  void DrawPage() {
    Draw(kLeft + 1, kTop + 1, kLine, kShadow);
    Draw(kLeft, kTop, kLine, kText);
  }
  // The cells that show, as "x,y:colour" from the oldest.
  std::vector<std::string> Live() {
    layer.Update(surface);
    std::vector<std::string> out;
    for (const DrawnCell* c : layer.live()) {
      char text[48];
      std::snprintf(text, sizeof text, "%d,%d:%06X", c->x, c->y, c->colour);
      out.emplace_back(text);
    }
    return out;
  }
  GlyphRenderer glyphs;
  int font = 0;
  Surface surface;
  TextLayer layer;
};

std::vector<std::string> Cells(int first, int last, int x0, int y, uint32_t colour) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) {
    char text[48];
    std::snprintf(text, sizeof text, "%d,%d:%06X", x0 + 16 * i, y, colour);
    out.emplace_back(text);
  }
  return out;
}

std::vector<std::string> Page(int first, int last) {
  std::vector<std::string> shadow = Cells(first, last, kLeft + 1, kTop + 1, kShadow);
  std::vector<std::string> text = Cells(first, last, kLeft, kTop, kText);
  shadow.insert(shadow.end(), text.begin(), text.end());
  return shadow;
}

TEST(TextLayer, TheCellsThatShowAreDecidedFromThePixels) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> then;  // after the page was drawn
    std::vector<std::string> live;
  };
  Surface copy;
  const Case kCases[] = {
      {"the page on a plain picture: its shadow and its text", [](Screen&) {}, Page(0, 6)},
      {"a picture drawn over the first three cells and a bit",
       [](Screen& s) {
         s.Fill(Rect{0, 0, kLeft + 3 * 16 + 4, kScreenHeight}, 0x808080);
       },
       Page(4, 6)},
      {"the screen cleared",
       [](Screen& s) {
         s.Fill(Rect{0, 0, kScreenWidth, kScreenHeight}, kBackground);
       },
       {}},
      {"covered, then restored from a copy",
       [&copy](Screen& s) {
         copy = s.surface;
         s.Fill(Rect{0, 0, kScreenWidth, kScreenHeight}, 0x808080);
         EXPECT_TRUE(s.Live().empty());
         s.surface = copy;
       },
       Page(0, 6)},
      {"the last cell half dissolved: every other row of the cell as before the page",
       [](Screen& s) {
         for (int y = kTop; y < kTop + 18; y += 2)
           for (int x = kLeft + 6 * 16; x < kLeft + 7 * 16 + 2; ++x) s.surface.row(y)[x] = kBackground;
       },
       Page(0, 5)},
      {"the page drawn again over itself in another colour, then in its own",
       [](Screen& s) {
         s.Draw(kLeft, kTop, kLine, 0xFF0000);
         s.Draw(kLeft, kTop, kLine, kText);
       },
       Page(0, 6)},
      {"the page drawn again after the window was cleared",
       [](Screen& s) {
         s.Fill(Rect{0, 0, kScreenWidth, kScreenHeight}, kBackground);
         s.DrawPage();
       },
       Page(0, 6)},
      {"a field of the text's colour over the text",
       [](Screen& s) {
         s.Fill(Rect{0, 0, 400, 400}, kText);
       },
       {}},
  };
  for (const Case& c : kCases) {
    Screen s;
    Surface before = s.surface;
    s.DrawPage();
    c.then(s);
    EXPECT_EQ(s.Live(), c.live) << c.what;
    if (c.live == Page(0, 6)) {
      EXPECT_TRUE(s.layer.textless().pixels == before.pixels) << c.what << ": the screen without the page";
    }
  }
}

TEST(TextLayer, TheScreenWithoutItsLiveCellsKeepsTheCellsThatDoNotShow) {
  Screen s;
  s.DrawPage();
  // A picture over the first cells: they are its pixels now, and stay so.
  s.Fill(Rect{0, 0, kLeft + 20, kScreenHeight}, 0x808080);
  Surface covered = s.surface;
  s.layer.Update(s.surface);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kLeft + 32; ++x) {  // the covered cell and the one half covered
      ASSERT_EQ(s.layer.textless().row(y)[x], covered.row(y)[x]) << x << "," << y;
    }
  }
}

TEST(TextLayer, KeepsTheNewestCellsItHasRoomFor) {
  TextLayer layer(3);
  Screen s;
  for (int i = 0; i < 5; ++i) {
    std::vector<DrawnCell> cells;
    s.glyphs.Draw(s.font, s.surface, 16 * i, 0, "\x82\xA0", kText, &cells);
    for (DrawnCell& c : cells) layer.Record(std::move(c));
  }
  EXPECT_EQ(layer.size(), 3u);
  layer.Update(s.surface);
  ASSERT_EQ(layer.live().size(), 3u);
  EXPECT_EQ(layer.live().front()->x, 32);
}

// A change away from the text (a blinking mark) leaves the answer as it
// was; one near a character, or anything recorded, does not.
TEST(TextLayer, AChangeAwayFromTheTextLeavesItAsItWas) {
  Screen s;
  s.DrawPage();
  EXPECT_FALSE(s.layer.Unaffected(Rect{0, 0, 10, 10}, 2)) << "recorded since";
  s.layer.Update(s.surface);
  EXPECT_TRUE(s.layer.Unaffected(Rect{0, 0, 10, 10}, 2));
  EXPECT_TRUE(s.layer.Unaffected(Rect{kLeft, kTop + 30, kLeft + 20, kTop + 40}, 2));
  EXPECT_FALSE(s.layer.Unaffected(Rect{kLeft + 40, kTop + 10, kLeft + 41, kTop + 11}, 2));
  EXPECT_FALSE(s.layer.Unaffected(Rect{kLeft - 20, kTop, kLeft + 1, kTop + 16}, 2)) << "at the first cell's edge";
  // The page covered: its pixels coming back would make it show again.
  s.Fill(Rect{0, 150, kScreenWidth, 300}, 0x808080);
  s.layer.Update(s.surface);
  EXPECT_TRUE(s.layer.live().empty());
  EXPECT_FALSE(s.layer.Unaffected(Rect{0, kTop - 10, kScreenWidth, kTop + 30}, 2)) << "the page restored";
  EXPECT_TRUE(s.layer.Unaffected(Rect{0, 0, kScreenWidth, 100}, 2));
  s.Draw(0, 0, "\x82\xA0", kText);
  EXPECT_FALSE(s.layer.Unaffected(Rect{600, 400, 610, 410}, 2));
}

// A choice's entry lit and unlit over and over is drawn again right over
// itself each time: it takes no more room, and the screen without it is
// still the picture under it.
TEST(TextLayer, TextDrawnOverItselfTakesTheOldOnesPlace) {
  Screen s;
  s.layer = TextLayer(14);  // the page's fourteen cells, shadow and text
  Surface before = s.surface;
  s.DrawPage();
  for (int i = 0; i < 10; ++i) s.Draw(kLeft, kTop, kLine, i % 2 ? kText : 0xFFFF00);
  EXPECT_EQ(s.layer.size(), 14u);
  EXPECT_EQ(s.Live(), Page(0, 6));
  EXPECT_TRUE(s.layer.textless().pixels == before.pixels);
}

uint32_t Blend(uint32_t under, uint32_t colour, unsigned alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    unsigned u = (under >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
    out |= ((u * (255 - alpha) + c * alpha + 127) / 255) << shift;
  }
  return out;
}

// The live characters of `layer` drawn smoothly into `target` as the window
// draws them: each cell at its place times the scale, in its font at the
// scale, blended in its colour.
void DrawSmoothText(const TextLayer& layer, Surface& target, double scale, Point origin) {
  for (const DrawnCell* cell : layer.live()) {
    SmoothGlyph g = DrawSmooth(cell->font, cell->text(), scale);
    Point corner = ScaledCorner(cell->x, cell->y, scale, origin);
    for (int gy = 0; gy < g.height; ++gy) {
      int y = corner.y + g.top + gy;
      if (y < 0 || y >= target.height) continue;
      uint32_t* row = target.row(y);
      for (int gx = 0; gx < g.width; ++gx) {
        int x = corner.x + g.left + gx;
        unsigned alpha = g.coverage[static_cast<size_t>(gy * g.width + gx)];
        if (x < 0 || x >= target.width || alpha == 0) continue;
        row[x] = Blend(row[x], cell->colour, alpha);
      }
    }
  }
}

// At three times the size: the ink lies where the old glyphs stood times
// three (within a source pixel), every cell has ink, and the glyphs' edges
// blend the text's colour into the background's.
TEST(TextLayer, SmoothTextAtThreeTimesSitsInItsCellsWithSoftEdges) {
  Screen s;
  s.Draw(kLeft, kTop, kLine, kText);
  s.layer.Update(s.surface);
  ASSERT_EQ(s.layer.live().size(), 7u);
  std::vector<Rect> old_ink;
  for (const DrawnCell* c : s.layer.live()) {
    old_ink.push_back(Rect{c->box.left * 3 - 3, c->box.top * 3 - 3, c->box.right * 3 + 3, c->box.bottom * 3 + 3});
  }
  Surface big(kScreenWidth * 3, kScreenHeight * 3);
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) big.row(y)[x] = s.layer.textless().row(y / 3)[x / 3];
  DrawSmoothText(s.layer, big, 3.0, Point{0, 0});
  bool soft = false;
  std::vector<bool> inked(7, false);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) {
      uint32_t p = big.row(y)[x];
      if (p == kBackground) continue;
      soft = soft || p != kText;
      bool where_it_stood = false;
      for (const Rect& r : old_ink)
        where_it_stood = where_it_stood || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
      ASSERT_TRUE(where_it_stood) << "ink away from the old glyphs at " << x << "," << y;
      int cell = (x / 3 - kLeft) / 16;
      if (p == kText && y >= kTop * 3 && y < (kTop + 16) * 3 && cell >= 0 && cell < 7)
        inked[static_cast<size_t>(cell)] = true;
    }
  }
  EXPECT_TRUE(soft) << "edges in colours between the text's and the background's";
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(inked[static_cast<size_t>(i)]) << "cell " << i;
}

}  // namespace
}  // namespace quillo
