// The pictures of scenarios 1 to 4, drawn by code. Every cell a script cuts
// out of a picture (the mirror's ripples, the fireflies, the pencil's
// faces) is drawn from the same scene as the picture it is put on, so a
// cell always fits where it goes.

#include "scenario_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "paint.h"
#include "platform/codec.h"

namespace demo_art {
namespace {

using quillo::FontSpec;
using quillo::GlyphRenderer;
using quillo::Surface;

constexpr double kPi = 3.14159265358979323846;

// ---- inga: a room at dusk with a red thread across it, and the same room
// yesterday morning, where the thread ends at a small hand by the window.

Surface Room(bool morning) {
  Surface s(640, 480);
  if (morning) {
    Sky(s, Rgb(150, 170, 190), Rgb(200, 205, 200));
  } else {
    Sky(s, Rgb(70, 50, 40), Rgb(140, 100, 70));
  }
  uint32_t pane = morning ? Rgb(200, 230, 250) : Rgb(250, 170, 90);
  uint32_t wood = morning ? Rgb(110, 90, 70) : Rgb(60, 40, 30);
  Box(s, 380, 60, 580, 260, pane);  // the window
  Box(s, 476, 60, 484, 260, wood);
  Box(s, 380, 156, 580, 164, wood);
  Box(s, 372, 260, 588, 268, wood);  // its sill
  if (morning) {
    Disc(s, 430, 110, 22, 22, Rgb(255, 250, 220));  // the morning sun
  } else {
    Disc(s, 540, 220, 26, 26, Rgb(255, 120, 60));  // the setting sun
  }
  Box(s, 0, 380, 640, 480, morning ? Rgb(150, 120, 90) : Rgb(90, 60, 40));
  for (int x = 0; x < 640; x += 80) Box(s, x, 380, x + 2, 480, morning ? Rgb(130, 100, 76) : Rgb(74, 48, 32));
  // A low table and a chair.
  Box(s, 60, 330, 220, 340, wood);
  Box(s, 70, 340, 80, 380, wood);
  Box(s, 200, 340, 210, 380, wood);
  uint32_t red = morning ? Rgb(230, 50, 60) : Rgb(220, 30, 40);
  int end_x = morning ? 470 : 640;
  for (int x = 0; x < end_x; ++x) {
    int y = 200 + static_cast<int>(60 * std::sin(x / 90.0));
    Box(s, x, y, x + 1, y + 3, red);
  }
  if (morning) {
    // Yesterday's hand at the end of the thread, reaching in at the sill.
    int y = 200 + static_cast<int>(60 * std::sin(470 / 90.0));
    Disc(s, 474, y + 1, 9, 7, Rgb(250, 220, 196));
    Box(s, 480, y - 2, 520, y + 8, Rgb(240, 240, 236));  // a sleeve
  }
  return s;
}

// ---- i_am_i: a tall mirror at the back of an old shop, a shadow in it

constexpr int kRippleX = 240, kRippleY = 60, kRippleW = 160, kRippleH = 160;

Surface Mirror() {
  Surface s(640, 480);
  Sky(s, Rgb(40, 30, 30), Rgb(90, 70, 60));
  // Shelves of old things on both sides.
  const uint32_t shelf = Rgb(70, 46, 30);
  const uint32_t things[] = {Rgb(150, 60, 50), Rgb(60, 110, 90), Rgb(180, 150, 80), Rgb(90, 90, 140)};
  for (int side = 0; side < 2; ++side) {
    int x0 = side == 0 ? 20 : 460;
    for (int k = 0; k < 3; ++k) {
      int y = 120 + k * 90;
      Box(s, x0, y, x0 + 160, y + 8, shelf);
      for (int i = 0; i < 4; ++i) {
        int w = 18 + (i * 7 + k * 5 + side * 3) % 14, h = 24 + (i * 11 + k * 3) % 30;
        Box(s, x0 + 10 + i * 38, y - h, x0 + 10 + i * 38 + w, y, things[(i + k + side) % 4]);
      }
    }
  }
  Box(s, 0, 400, 640, 480, Rgb(50, 36, 30));
  // The mirror: a gilt oval frame on its stand, the glass, the shadow.
  Box(s, 300, 360, 340, 404, Rgb(120, 90, 40));
  Box(s, 270, 398, 370, 408, Rgb(120, 90, 40));
  Disc(s, 320, 200, 110, 170, Rgb(200, 170, 90));
  Disc(s, 320, 200, 104, 164, Rgb(150, 120, 60));
  Disc(s, 320, 200, 100, 160, Rgb(170, 200, 220));
  const uint32_t shadow = Rgb(60, 70, 90);
  for (int y = 40; y <= 360; ++y) {
    for (int x = 220; x <= 420; ++x) {
      double gx = (x - 320) / 100.0, gy = (y - 200) / 160.0;
      if (gx * gx + gy * gy > 1) continue;
      double hx = (x - 320) / 30.0, hy = (y - 180) / 36.0;
      double bx = (x - 320) / 62.0, by = (y - 290) / 70.0;
      if (hx * hx + hy * hy <= 1 || bx * bx + by * by <= 1) s.row(y)[x] = shadow;
    }
  }
  // A gleam on the glass.
  for (int i = 0; i < 40; ++i) Box(s, 250 + i, 120 - i, 252 + i, 122 - i, Rgb(210, 230, 240));
  return s;
}

// The ripple sheet: the glass at rest, then two frames of it bent like
// water, each bend fading to nothing at the cell's edges so every cell
// meets the picture around it.
Surface Ripples(const Surface& mirror) {
  Surface s(3 * kRippleW, kRippleH);
  for (int cell = 0; cell < 3; ++cell) {
    for (int y = 0; y < kRippleH; ++y) {
      for (int x = 0; x < kRippleW; ++x) {
        double wx = std::sin(kPi * x / (kRippleW - 1)), wy = std::sin(kPi * y / (kRippleH - 1));
        double bend = cell == 0 ? 0 : 4 * wx * wy * std::sin(2 * kPi * (y / 22.0 + cell / 3.0));
        int sx = std::clamp(kRippleX + x + static_cast<int>(std::lround(bend)), 0, 639);
        s.row(y)[cell * kRippleW + x] = mirror.row(kRippleY + y)[sx];
      }
    }
  }
  return s;
}

// ---- dream: a field under a violet sky, and in the picture's right half
// four cells of the patch the fireflies cross

constexpr int kFlyX = 400, kFlyY = 272, kFlyCell = 80;

Surface FieldBase() {
  Surface s(1280, 480);
  Sky(s, Rgb(40, 10, 70), Rgb(150, 90, 170));
  Stars(s, 50, 250, 640);
  for (int x = 0; x < 640; ++x) {
    int h = 300 + static_cast<int>(20 * std::sin(x / 70.0) + 10 * std::sin(x / 23.0));
    Box(s, x, h, x + 1, 480, Rgb(30, 60, 40));
  }
  // A small door on the hill, far away.
  Box(s, 150, 262, 172, 296, Rgb(90, 60, 50));
  Box(s, 153, 265, 169, 296, Rgb(60, 36, 30));
  // Fireflies resting on the grass, away from the patch that moves.
  for (int i = 0; i < 18; ++i) {
    int x = (i * 97) % 620 + 10, y = 330 + (i * 41) % 130;
    if (x > kFlyX - 10 && x < kFlyX + kFlyCell + 10 && y < kFlyY + kFlyCell + 10) continue;
    Disc(s, x, y, 3, 3, Rgb(240, 250, 140));
  }
  Box(s, 640, 0, 1280, 480, 0);
  return s;
}

Surface Field() {
  Surface s = FieldBase();
  // The fireflies of each cell: three of them drifting to the right and up.
  const double start[3][2] = {{10, 60}, {34, 30}, {58, 52}};
  for (int cell = 0; cell < 4; ++cell) {
    Copy(s, 640 + cell * kFlyCell, 0, s, kFlyX, kFlyY, kFlyCell, kFlyCell);
    for (int f = 0; f < 3; ++f) {
      double x = start[f][0] + cell * 4 + 3 * std::sin(cell + f),
             y = start[f][1] - cell * 3 + 2 * std::cos(cell * 2 + f);
      bool bright = (cell + f) % 2 == 0;
      int cx = 640 + cell * kFlyCell;
      if (bright) Disc(s, cx + x, y, 5, 5, Rgb(120, 140, 60));  // the glow
      Disc(s, cx + x, y, 2.5, 2.5, bright ? Rgb(250, 255, 170) : Rgb(200, 210, 110));
    }
  }
  // The field itself shows the first cell.
  Copy(s, kFlyX, kFlyY, s, 640, 0, kFlyCell, kFlyCell);
  return s;
}

// ---- tuishi: a classroom in the morning, the pencil on the front desk

constexpr int kPencilX = 280, kPencilY = 310, kPencilW = 80, kPencilH = 30;

Surface Classroom(GlyphRenderer& g) {
  Surface s(640, 480);
  Sky(s, Rgb(230, 220, 190), Rgb(200, 190, 160));
  Box(s, 70, 40, 570, 210, Rgb(120, 80, 50));   // the blackboard's frame
  Box(s, 80, 50, 560, 200, Rgb(30, 70, 50));    // the blackboard
  Box(s, 70, 200, 570, 212, Rgb(120, 80, 50));  // its chalk ledge
  Box(s, 120, 202, 136, 206, Rgb(240, 240, 230));
  int chalk = g.AddFont(FontSpec{16, 8, 400, false, ""});
  Text(g, chalk, s, 392, 60, "追試　一時間目", Rgb(230, 240, 230));
  // The desks behind, and the hero's desk in front.
  for (int i = 0; i < 4; ++i) {
    Box(s, 40 + 150 * i, 250, 130 + 150 * i, 262, Rgb(150, 100, 60));
    Box(s, 48 + 150 * i, 262, 56 + 150 * i, 300, Rgb(90, 60, 40));
    Box(s, 114 + 150 * i, 262, 122 + 150 * i, 300, Rgb(90, 60, 40));
  }
  Box(s, 160, 300, 480, 352, Rgb(170, 120, 70));  // the front desk's top
  Box(s, 160, 300, 480, 304, Rgb(190, 140, 90));
  Box(s, 0, 352, 640, 480, Rgb(160, 120, 80));
  // Two of the three pencils, lying still.
  for (int i = 0; i < 2; ++i) {
    int y = 318 + i * 10;
    Box(s, 190, y, 250, y + 5, Rgb(230, 190, 40));
    Box(s, 250, y + 1, 258, y + 4, Rgb(240, 210, 170));
    Box(s, 258, y + 2, 261, y + 3, Rgb(40, 40, 40));
  }
  return s;
}

// The rolled pencil with the face "1", "2" or "3" up, each cell on the
// desk it lies on.
Surface Pencil(GlyphRenderer& g, const Surface& room) {
  Surface s(3 * kPencilW, kPencilH);
  int digits = g.AddFont(FontSpec{12, 6, 700, false, ""});
  const char* faces[3] = {"１", "２", "３"};
  for (int cell = 0; cell < 3; ++cell) {
    int x0 = cell * kPencilW;
    Copy(s, x0, 0, room, kPencilX, kPencilY, kPencilW, kPencilH);
    Box(s, x0 + 6, 8, x0 + 62, 22, Rgb(230, 190, 40));  // the painted wood
    Box(s, x0 + 6, 8, x0 + 62, 10, Rgb(250, 220, 90));  // a facet's edge
    Box(s, x0 + 62, 10, x0 + 72, 20, Rgb(240, 210, 170));
    Box(s, x0 + 72, 13, x0 + 76, 17, Rgb(40, 40, 40));  // the lead
    Text(g, digits, s, x0 + 28, 9, faces[cell], Rgb(60, 40, 20));
  }
  return s;
}

}  // namespace

bool DrawScenarioArt(GlyphRenderer& glyphs, const std::filesystem::path& dir) {
  Surface mirror = Mirror();
  Surface room = Classroom(glyphs);
  return Save(dir / "inga" / "ROOM.BMP", Room(false)) && Save(dir / "inga" / "MORNING.BMP", Room(true)) &&
         Save(dir / "i_am_i" / "MIRROR.BMP", mirror) && Save(dir / "i_am_i" / "RIPPLE.BMP", Ripples(mirror)) &&
         Save(dir / "dream" / "FIELD.BMP", Field()) && Save(dir / "tuishi" / "CLASS.BMP", room) &&
         Save(dir / "tuishi" / "PENCIL.BMP", Pencil(glyphs, room));
}

}  // namespace demo_art
