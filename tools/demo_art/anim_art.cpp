// The animation scene's pictures, drawn by code. Every cell the engine cuts
// out (the mouth, the eyes, the lamp's frames) is drawn from the same
// figure as the whole picture, so a cell always fits where it is put.

#include "anim_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "paint.h"

namespace demo_art {
namespace {

using quillo::Surface;

constexpr uint32_t kClear = 0x010203;  // not part of the figure: black in the picture, white in its mask

void Line(Surface& s, double x0, double y0, double x1, double y1, double width, uint32_t c) {
  int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * 2) + 1;
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    Disc(s, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, c);
  }
}

// A figure drawn on kClear as a sprite (on black) at (dx, dy) of `to`, and
// its mask (black where the figure is, white around it) at (mx, my).
void PutFigure(Surface& to, int dx, int dy, int mx, int my, const Surface& figure) {
  for (int y = 0; y < figure.height; ++y) {
    for (int x = 0; x < figure.width; ++x) {
      uint32_t c = figure.row(y)[x];
      to.row(dy + y)[dx + x] = c == kClear ? 0 : c;
      if (mx >= 0) to.row(my + y)[mx + x] = c == kClear ? 0xFFFFFF : 0;
    }
  }
}

const uint32_t kWall = Rgb(122, 98, 86);

// ---- the room

Surface Room() {
  Surface s(640, 480);
  Box(s, 0, 0, 640, 330, kWall);
  for (int x = 0; x < 640; x += 80) Box(s, x, 0, x + 2, 330, Rgb(112, 90, 80));  // the wallpaper's seams
  Box(s, 0, 330, 640, 400, Rgb(92, 62, 46));                                     // the wainscot
  for (int x = 20; x < 640; x += 60) Box(s, x, 336, x + 2, 396, Rgb(72, 48, 36));
  Box(s, 0, 326, 640, 332, Rgb(140, 100, 70));  // its rail
  Box(s, 0, 400, 640, 480, Rgb(70, 46, 36));    // the floor
  for (int y = 410; y < 480; y += 18) Box(s, 0, y, 640, y + 1, Rgb(54, 36, 28));
  // The window: a night sky with its moon, in a frame with a cross.
  Box(s, 36, 56, 204, 234, Rgb(64, 40, 28));
  Box(s, 44, 64, 196, 226, Rgb(20, 28, 64));
  for (int i = 0; i < 24; ++i) s.row(70 + (i * 37) % 150)[48 + (i * 71) % 144] = Rgb(230, 230, 250);
  Disc(s, 160, 100, 16, 16, Rgb(246, 238, 196));
  Box(s, 117, 64, 123, 226, Rgb(64, 40, 28));
  Box(s, 44, 142, 196, 148, Rgb(64, 40, 28));
  Box(s, 30, 232, 210, 240, Rgb(150, 110, 80));  // the sill
  // The table the lamp stands on.
  Box(s, 100, 384, 190, 392, Rgb(120, 76, 44));
  Box(s, 108, 392, 116, 446, Rgb(96, 60, 36));
  Box(s, 174, 392, 182, 446, Rgb(96, 60, 36));
  // A shelf of books on the right.
  Box(s, 556, 170, 636, 176, Rgb(120, 76, 44));
  const uint32_t books[] = {Rgb(150, 40, 40), Rgb(40, 90, 60), Rgb(60, 60, 130), Rgb(170, 140, 60)};
  for (int i = 0; i < 8; ++i) Box(s, 560 + i * 9, 136 + (i % 3) * 4, 567 + i * 9, 170, books[i % 4]);
  return s;
}

// ---- the girl: eyes 0 open, 1 half shut, 2 shut; mouth 0 shut, 1 half open, 2 open

constexpr int kGirlW = 160, kGirlH = 380;
constexpr int kGirlX = 380, kGirlY = 90;  // where she stands in the room
// Where the eye and mouth cells lie in the figure (and so on the screen).
constexpr int kEyesX = 56, kEyesY = 58, kEyesW = 48, kEyesH = 16;
constexpr int kMouthX = 68, kMouthY = 90, kMouthW = 24, kMouthH = 12;

Surface Girl(int eyes, int mouth) {
  Surface s(kGirlW, kGirlH);
  std::fill(s.pixels.begin(), s.pixels.end(), kClear);
  const uint32_t hair = Rgb(70, 40, 30), skin = Rgb(250, 222, 200), dress = Rgb(70, 96, 168);
  Disc(s, 80, 92, 56, 82, hair);  // the long hair behind
  for (int y = 124; y < 340; ++y) {
    int half = 22 + (y - 124) * 3 / 10;
    Box(s, 80 - half, y, 80 + half, y + 1, dress);
  }
  Box(s, 62, 340, 74, 372, skin);  // legs and shoes
  Box(s, 86, 340, 98, 372, skin);
  Box(s, 58, 372, 76, 380, Rgb(60, 30, 30));
  Box(s, 84, 372, 102, 380, Rgb(60, 30, 30));
  for (int y = 124; y < 142; ++y) Box(s, 80 - (142 - y), y, 80 + (142 - y), y + 1, Rgb(240, 240, 236));  // the collar
  Box(s, 72, 104, 88, 126, skin);                                                                        // the neck
  Disc(s, 36, 262, 9, 8, skin);
  Disc(s, 124, 262, 9, 8, skin);
  Disc(s, 80, 76, 40, 44, skin);
  // The fringe.
  for (int x = 36; x < 125; ++x) {
    int bottom = 52 + ((x / 7) % 2) * 4;
    for (int y = 26; y < bottom; ++y) {
      double dx = (x - 80) / 46.0, dy = (y - 50) / 30.0;
      if (dx * dx + dy * dy <= 1.0) s.row(y)[x] = hair;
    }
  }
  Disc(s, 58, 86, 5, 4, Rgb(250, 192, 182));  // cheeks
  Disc(s, 102, 86, 5, 4, Rgb(250, 192, 182));
  s.row(83)[80] = s.row(84)[80] = Rgb(222, 180, 160);  // the nose
  for (int cx : {64, 96}) {
    const uint32_t iris = Rgb(60, 40, 70), lash = Rgb(50, 30, 24);
    if (eyes == 0) {
      Disc(s, cx, 66, 6, 7, iris);
      Disc(s, cx + 2, 63, 1.5, 1.5, 0xFFFFFF);
      // The upper lashes follow the eye's top.
      for (int dx = -7; dx <= 7; ++dx) {
        double t = std::max(0.0, 1.0 - (dx / 7.5) * (dx / 7.5));
        int top = 66 - static_cast<int>(std::lround(7 * std::sqrt(t)));
        Box(s, cx + dx, top - 1, cx + dx + 1, top + 1, lash);
      }
    } else if (eyes == 1) {
      Disc(s, cx, 66, 6, 7, iris);
      Box(s, cx - 7, 58, cx + 8, 66, skin);
      Box(s, cx - 7, 65, cx + 8, 67, lash);
    } else {
      for (int dx = -7; dx <= 7; ++dx) Box(s, cx + dx, 68 + dx * dx / 16, cx + dx + 1, 70 + dx * dx / 16, lash);
    }
  }
  if (mouth == 0) {
    Box(s, 74, 95, 86, 97, Rgb(190, 90, 96));
  } else if (mouth == 1) {
    Disc(s, 80, 96, 5, 3, Rgb(150, 50, 64));
  } else {
    Disc(s, 80, 96, 7, 5, Rgb(130, 36, 52));
    Disc(s, 80, 99, 4, 2, Rgb(230, 120, 130));
  }
  return s;
}

// The strips her mouth and eyes are cut from: the mouth (shut, half open,
// open) at the top, the eyes (open, shut, half shut: the resting cell
// first, then the second blink frame, then the first) below.
Surface GirlStrips() {
  Surface s(3 * kEyesW, 20 + kEyesH);
  for (int m = 0; m < 3; ++m) {
    Surface f = Girl(0, m);
    Copy(s, m * kMouthW, 0, f, kMouthX, kMouthY, kMouthW, kMouthH);
  }
  const int eyes_by_cell[] = {0, 2, 1};
  for (int c = 0; c < 3; ++c) {
    Surface f = Girl(eyes_by_cell[c], 0);
    Copy(s, c * kEyesW, 20, f, kEyesX, kEyesY, kEyesW, kEyesH);
  }
  return s;
}

// The room with the girl standing in it, resting.
Surface RoomWithGirl() {
  Surface s = Room();
  Surface girl = Girl(0, 0);
  for (int y = 0; y < girl.height; ++y) {
    for (int x = 0; x < girl.width; ++x) {
      if (girl.row(y)[x] != kClear) s.row(kGirlY + y)[kGirlX + x] = girl.row(y)[x];
    }
  }
  return s;
}

// ---- the lamp: three frames of its flame, then the mask

constexpr int kLampW = 48, kLampH = 64;

Surface Lamp(int frame) {
  Surface s(kLampW, kLampH);
  std::fill(s.pixels.begin(), s.pixels.end(), kClear);
  const uint32_t brass = Rgb(184, 140, 64), dark = Rgb(130, 94, 40);
  Box(s, 12, 58, 36, 64, brass);
  Box(s, 20, 50, 28, 58, dark);
  Disc(s, 24, 47, 15, 8, brass);
  Disc(s, 24, 26, 12, 21, Rgb(250, 226, 160));  // the glass, lit from inside
  Box(s, 17, 39, 31, 43, dark);
  const double widths[] = {4, 5, 3}, heights[] = {8, 12, 6}, sway[] = {0, 1, -1};
  double w = widths[frame], h = heights[frame];
  Disc(s, 24 + sway[frame], 38 - h, w, h, Rgb(255, 150, 40));
  Disc(s, 24 + sway[frame], 38 - h * 0.7, w * 0.5, h * 0.6, Rgb(255, 246, 170));
  return s;
}

Surface LampSheet() {
  Surface s(4 * kLampW, kLampH);
  for (int f = 0; f < 3; ++f) PutFigure(s, f * kLampW, 0, f == 0 ? 3 * kLampW : -1, 0, Lamp(f));
  return s;
}

// ---- the wall clock, its pendulum at -1 (left), 0 or 1 (right)

Surface Clock(int swing) {
  Surface s(64, 112);
  std::fill(s.pixels.begin(), s.pixels.end(), kWall);
  const uint32_t wood = Rgb(104, 62, 32), dark = Rgb(70, 40, 20), brass = Rgb(200, 160, 70);
  Box(s, 8, 4, 56, 108, wood);
  Box(s, 4, 0, 60, 6, dark);
  Box(s, 4, 106, 60, 112, dark);
  Disc(s, 32, 28, 20, 20, brass);
  Disc(s, 32, 28, 17, 17, Rgb(242, 232, 204));
  for (int h = 0; h < 12; ++h) {
    double a = h * 3.14159265358979 / 6;
    Disc(s, 32 + 14 * std::sin(a), 28 - 14 * std::cos(a), 1, 1, dark);
  }
  Line(s, 32, 28, 24, 22, 2, dark);  // ten o'clock
  Line(s, 32, 28, 40, 16, 1.5, dark);
  Box(s, 16, 54, 48, 102, Rgb(40, 26, 16));
  double bob = 32 + 9 * swing;
  Line(s, 32, 56, bob, 90, 1.5, brass);
  Disc(s, bob, 92, 6, 6, brass);
  return s;
}

}  // namespace

bool DrawAnimationArt(const std::filesystem::path& game_dir) {
  std::filesystem::path dir = game_dir / "trap";
  return Save(dir / "ROOM.BMP", RoomWithGirl()) && Save(dir / "GIRL.BMP", GirlStrips()) &&
         Save(dir / "LAMP.BMP", LampSheet()) && Save(dir / "CLOCK0.BMP", Clock(-1)) &&
         Save(dir / "CLOCK1.BMP", Clock(0)) && Save(dir / "CLOCK2.BMP", Clock(1));
}

}  // namespace demo_art
