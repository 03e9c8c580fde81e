// Where the window shows the picture at any window size, and which picture
// pixel a window pixel lands on there.

#include <gtest/gtest.h>

#include "platform/sdl/sdl_platform.h"

namespace quillo {
namespace {

// Checks the arithmetic that places a 640x480 picture in a window, and the way back from a window
// pixel to a picture pixel. LayOutPicture turns a window size, a menu height and the whole-scale
// choice into a PictureLayout, and WindowToPicture takes such a layout as its input. The two are
// checked apart: the second test writes its layouts by hand, with values that the first one
// expects.
TEST(PictureLayout, AsLargeAsFitsAtAWholeScaleWhereOneFitsAndSharpEdgedOtherwise) {
  struct Case {
    const char* what;
    int width, height, menu;
    bool whole_only;
    PictureLayout picture;
  };
  // A layout reads x, y, w, h, step. For 1300x720 with a menu of 20, 700 rows are left: w is 700 *
  // 640 / 480 = 933 and x is (1300 - 933) / 2 = 183, both rounded down. The step is 0 at a whole
  // scale or when shrunk, otherwise the whole part of the scale, so 4 at 4.5x.
  const Case kCases[] = {
      {"the picture's own size", 640, 500, 20, false, {0, 20, 640, 480, 0}},
      {"twice, exactly", 1280, 980, 20, false, {0, 20, 1280, 960, 0}},
      {"twice, with a column to spare", 1281, 980, 20, false, {0, 20, 1280, 960, 0}},
      {"twice, with a row to spare", 1280, 981, 20, false, {0, 20, 1280, 960, 0}},
      {"three times, no menu bar", 1920, 1440, 0, false, {0, 0, 1920, 1440, 0}},
      {"wider than tall: the width filled", 1000, 800, 0, false, {0, 25, 1000, 750, 1}},
      {"taller: the height filled", 1300, 720, 20, false, {183, 20, 933, 700, 1}},
      {"a full screen of 1920x1080", 1920, 1080, 0, false, {240, 0, 1440, 1080, 2}},
      {"a full screen of 3840x2160", 3840, 2160, 0, false, {480, 0, 2880, 2160, 4}},
      {"just short of twice", 1279, 960, 0, false, {0, 0, 1279, 959, 1}},
      {"letterboxed: the width not filled", 1000, 800, 0, true, {180, 160, 640, 480, 0}},
      {"letterboxed: a full screen of 1920x1080", 1920, 1080, 0, true, {320, 60, 1280, 960, 0}},
      {"letterboxed: twice exactly", 1280, 980, 20, true, {0, 20, 1280, 960, 0}},
      {"smaller than the picture: shrunk", 320, 260, 20, false, {0, 20, 320, 240, 0}},
      {"smaller than the picture, letterboxed: shrunk", 320, 260, 20, true, {0, 20, 320, 240, 0}},
  };
  for (const Case& c : kCases) {
    PictureLayout got = LayOutPicture(c.width, c.height, c.menu, c.whole_only);
    EXPECT_EQ(got, c.picture) << c.what << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h << " step "
                              << got.step;
  }
}

TEST(PictureLayout, AWindowPixelLandsOnThePicturePixelDrawnUnderIt) {
  struct Case {
    const char* what;
    PictureLayout picture;
    int wx, wy;
    bool inside;
    int cx, cy;
  };
  const PictureLayout fractional{0, 25, 1000, 750, 1};
  const PictureLayout full_hd{240, 0, 1440, 1080, 2};
  // The result is rounded down from the window pixel's near edge: 157 * 640 / 1000 = 100.48 gives
  // 100, but 156 gives 99.84 and so 99.
  const Case kCases[] = {
      {"1.5625x: the first pixel", fractional, 0, 25, true, 0, 0},
      {"1.5625x: the last pixel", fractional, 999, 774, true, 639, 479},
      {"1.5625x: (100, 50) drawn from 156.25, 78.125", fractional, 157, 25 + 79, true, 100, 50},
      {"1.5625x: the pixel before (100, 50)", fractional, 156, 25 + 78, true, 99, 49},
      {"1.5625x: above the picture", fractional, 10, 24, false, 0, 0},
      {"1.5625x: below it", fractional, 10, 775, false, 0, 0},
      {"2.25x: (320, 240)", full_hd, 240 + 720, 540, true, 320, 240},
      {"2.25x: left of the picture", full_hd, 239, 540, false, 0, 0},
      {"2.25x: its last column", full_hd, 240 + 1439, 540, true, 639, 240},
      {"2.25x: right of it", full_hd, 240 + 1440, 540, false, 0, 0},
  };
  for (const Case& c : kCases) {
    int cx = 0, cy = 0;
    bool inside = WindowToPicture(c.picture, c.wx, c.wy, cx, cy);
    EXPECT_EQ(inside, c.inside) << c.what;
    if (c.inside && inside) {
      // Packs the pair into one number, 320,240 becoming 320240. The 0, 0 of the outside rows is
      // not compared.
      EXPECT_EQ(cx * 1000 + cy, c.cx * 1000 + c.cy) << c.what << ": got " << cx << "," << cy;
    }
  }
}

}  // namespace
}  // namespace quillo
