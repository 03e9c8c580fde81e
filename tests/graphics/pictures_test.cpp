// Loading pictures into slots, and the picture commands over the back buffer
// and the window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/draw.h"
#include "graphics/x256.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// Surface pixels are 0xRRGGBB, so these constants compare directly with what Back and Window
// return. Colours passed to g_boxfill and DrawBevelFrame run the other way, 0xBBGGRR, where
// 0x0000FF means red.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A picture file of w x h in one colour, or with `pixel(x, y)` choosing
// among black, white, red, green and blue.
std::string Picture(int w, int h, int (*pixel)(int, int), bool packed = true) {
  // Five RGB triples: index 0 is black, 1 white, 2 red, 3 green, 4 blue. The pixel functions below
  // return these indices, so reordering the triples changes the pictures of the tests.
  std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(pixel(x, y));
  }
  std::vector<uint8_t> file = EncodeX256(w, h, palette, pixels, packed);
  return std::string(file.begin(), file.end());
}
int Red(int, int) { return 2; }
int Green(int, int) { return 3; }
int White(int, int) { return 1; }
// A 4 x 4 mask: white with a black 2 x 2 hole in the middle, and its sprite.
int MaskPixel(int x, int y) { return (x == 1 || x == 2) && (y == 1 || y == 2) ? 0 : 1; }
// The exact complement of MaskPixel: blue where the mask is black, black where the mask is white.
// Neither layer leaves a pixel to chance when the two are put at the same place.
int SpritePixel(int x, int y) { return (x == 1 || x == 2) && (y == 1 || y == 2) ? 4 : 0; }

uint32_t Back(Harness& h, int x, int y) { return h.e.graphics.hbmp.row(y)[x]; }
uint32_t Window(Harness& h, int x, int y) { return h.platform.WindowSurface().row(y)[x]; }

// A scenario that plays `lines` one per step, with DrawSw 0 so every
// repaint is a plain copy.
void Play(Harness& h, std::vector<std::string> lines) {
  std::string text;
  // Each script line costs one step. These two are used up by the Steps(2) below, so a test's own
  // first line runs at its first Steps(1).
  for (const std::string& l : std::vector<std::string>{"SetMode( PLAY )", "DrawSw( 0 )"}) text += l + "\r\n";
  for (const std::string& l : lines) text += test::Sjis(l) + "\r\n";
  text += "end\r\n";
  h.files.Put("quill.plt", text);
  h.Start();
  h.Steps(2);
}

TEST(Pictures, LoadPutBMPFromTheScenarioFolderRecordsThePlacement) {
  Harness h;
  h.files.Put("trap\\BG.BMP", Picture(640, 480, Red));
  // The last three arguments are the slot (0), clear-first (1) and the palette mode (1). The
  // palette mode is what sets paletteMode and hGPal below.
  Play(h, {"LoadPutBMP( BG , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )"});
  h.Steps(1);
  EXPECT_EQ(Back(h, 639, 479), kRed);
  EXPECT_EQ(Window(h, 0, 0), kRed) << "the repaint brought it to the window";
  const SlotRecord& r = h.e.graphics.slots[0];
  EXPECT_STREQ(r.name, "BG.BMP");
  EXPECT_EQ(r.placed, 1);
  EXPECT_EQ(r.width, 640);
  EXPECT_EQ(r.height, 480);
  EXPECT_EQ(r.paletteMode, 1);
  EXPECT_TRUE(h.e.graphics.hGPal);
  // The scenario folder comes from the engine, since the script names only BG. The resolved path
  // in the trace has a forward slash.
  EXPECT_NE(h.Calls("Open").back().find("\"resolved\":\"trap/BG.BMP\""), std::string::npos);
}

TEST(Pictures, ClearFirstMustBeExactlyOne) {
  // The value 2 tells a comparison with 1 from a plain test for nonzero.
  for (int clear : {1, 2}) {
    Harness h;
    h.files.Put("trap\\A.BMP", Picture(640, 480, Red));
    h.files.Put("trap\\B.BMP", Picture(10, 10, Green));
    Play(h, {"LoadPutBMP( A , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 0 , 0 )",
             "LoadPutBMP( B , 0 , 0 , 10 , 10 , 0 , 0 , 1 , " + std::to_string(clear) + " , 0 )"});
    h.Steps(2);
    EXPECT_EQ(Back(h, 5, 5), kGreen);
    // This point lies outside the 10 x 10 picture B, so it shows what became of A: black after a
    // clear, still red without one.
    EXPECT_EQ(Back(h, 100, 100), clear == 1 ? 0u : kRed) << clear;
  }
}

TEST(Pictures, PutBMPCopiesInclusiveCornersAndTheRecordReadsItsWidths) {
  Harness h;
  h.files.Put("trap\\P.BMP", Picture(40, 40, White));
  // After the slot come the destination corner and the two source corners, both included. Columns
  // 10 to 19 and rows 20 to 29 make 10 x 10 pixels, landing on 100 to 109 and 50 to 59.
  Play(h, {"LoadBMP( P , 2 , 0 )", "PutBMP(2,100, 50, 10, 20, 19, 29)"});
  h.Steps(2);
  EXPECT_EQ(Back(h, 100, 50), kWhite);
  EXPECT_EQ(Back(h, 109, 59), kWhite);
  EXPECT_EQ(Back(h, 110, 59), 0u);
  EXPECT_EQ(Back(h, 109, 60), 0u);
  const SlotRecord& r = h.e.graphics.slots[2];
  // The record holds the size of the copied part, 10, not the 40 of the loaded picture.
  EXPECT_EQ(r.width, 10);
  EXPECT_EQ(r.height, 10);
  EXPECT_EQ(r.srcX, 10);
  EXPECT_EQ(r.srcY, 20);
  EXPECT_STREQ(r.name, "P.BMP");
  EXPECT_EQ(h.e.graphics.PictureChanged, 0) << "the repaint cleared it";
}

TEST(Pictures, MaskPutComposesThreeLayersAndShowsOnlyTheSceneArea) {
  Harness h;
  h.files.Put("trap\\BG.BMP", Picture(640, 480, Green));
  h.files.Put("trap\\MASK.BMP", Picture(4, 4, MaskPixel));
  h.files.Put("trap\\SPR.BMP", Picture(4, 4, SpritePixel));
  // Each line after MaskPut gives slot, destination and inclusive source corners: background,
  // mask, sprite. The sprite starts at row 398, so its hole covers rows 399 and 400, one on either
  // side of the limit of the scene area.
  Play(h, {"LoadBMP( BG , 0 , 0 )", "LoadBMP( MASK , 1 , 0 )", "LoadBMP( SPR , 2 , 0 )", "MaskPut ",
           "    0,  0,  0,  0,  0,639,479", "    1,100,398,  0,  0,  3,  3", "    2,100,398,  0,  0,  3,  3",
           "SetFlag( 9 )", "SetFlag( 8 )"});
  // Three loads and one MaskPut. The command takes its following lines within the same step, which
  // is why SetFlag( 8 ) needs the next one.
  h.Steps(4);
  EXPECT_EQ(Back(h, 100, 398), kGreen) << "the mask keeps the background";
  EXPECT_EQ(Back(h, 101, 399), kBlue) << "the sprite fills the hole";
  EXPECT_EQ(Back(h, 102, 400), kBlue) << "the back buffer holds all of it";
  EXPECT_EQ(Window(h, 101, 399), kBlue);
  EXPECT_EQ(Window(h, 102, 400), 0u) << "rows 400-479 of the window are not updated";
  EXPECT_EQ(Window(h, 0, 479), 0u);
  EXPECT_EQ(h.e.flag.flags[9], 0) << "the fourth line is never interpreted";
  h.Steps(1);
  EXPECT_EQ(h.e.flag.flags[8], 1);
}

TEST(Pictures, MaskPut2ShowsTheSpritesRectangle) {
  Harness h;
  h.files.Put("trap\\MASK.BMP", Picture(4, 4, MaskPixel));
  h.files.Put("trap\\SPR.BMP", Picture(4, 4, SpritePixel));
  // MaskPut2 has no background layer: the mask and the sprite go over what the back buffer already
  // holds, here the green box. One more line after the two layers is swallowed too.
  Play(h, {"LoadBMP( MASK , 1 , 0 )", "LoadBMP( SPR , 2 , 0 )", "g_boxfill( 0 , 0 , 639 , 479 , 00FF00 )", "MaskPut2",
           "    1, 10, 10,  0,  0,  3,  3", "    2, 10, 10,  0,  0,  3,  3", "ignored"});
  // Two loads and g_boxfill. MaskPut2 waits for the next step, so the fill can be checked alone.
  h.Steps(3);
  EXPECT_EQ(Back(h, 0, 0), kGreen) << "g_boxfill takes 0xBBGGRR";
  h.Steps(1);
  EXPECT_EQ(Window(h, 11, 11), kBlue);
  EXPECT_EQ(Window(h, 10, 10), kGreen);
}

TEST(Pictures, GclsClearsAndUnplacesButKeepsNames) {
  Harness h;
  h.files.Put("trap\\BG.BMP", Picture(640, 480, Red));
  // The eighth argument puts the picture in slot 4, the record GCLS must mark as no longer placed.
  Play(h, {"LoadPutBMP( BG , 0 , 0 , 640 , 480 , 0 , 0 , 4 , 0 , 0 )", "GCLS"});
  h.Steps(2);
  EXPECT_EQ(Back(h, 10, 10), 0u);
  EXPECT_EQ(h.e.graphics.slots[4].placed, 0);
  EXPECT_STREQ(h.e.graphics.slots[4].name, "BG.BMP");
  EXPECT_FALSE(h.e.graphics.hbmpBak[4].empty()) << "the picture stays in its slot";
}

TEST(Pictures, SlotsOutsideTheTableAreRefused) {
  Harness h;
  h.files.Put("trap\\BG.BMP", Picture(8, 8, Red));
  // The indices are the first one past the usable slots, a negative one and a very large one.
  Play(h, {"LoadBMP( BG , 10 , 0 )", "LoadPutBMP( BG , 0 , 0 , 8 , 8 , 0 , 0 , -1 , 0 , 0 )",
           "LoadBMP( BG , 99999 , 0 )"});
  h.Steps(3);
  EXPECT_EQ(h.Count("Refused"), 3);
  // Slot 10 is refused to scripts but still read here, so hbmpBak must have an entry at that
  // index.
  EXPECT_TRUE(h.e.graphics.hbmpBak[10].empty());
}

TEST(Pictures, PaletteModeZeroKeepsTheGamePaletteAndTheSaveUnder) {
  Harness h;
  h.files.Put("trap\\A.BMP", Picture(4, 4, Red));
  Play(h, {"LoadBMP( A , 0 , 0 )", "LoadBMP( A , 1 , 2 )"});
  // The surface is planted by hand before either load runs. Its one marked pixel shows later
  // whether the engine kept it or made a new one.
  h.e.graphics.hbmpParts02 = Surface(8, 8);
  h.e.graphics.hbmpParts02.pixels[0] = 0x123456;
  h.Steps(1);
  EXPECT_FALSE(h.e.graphics.hGPal);
  EXPECT_EQ(h.e.graphics.hbmpParts02.pixels[0], 0x123456u);
  h.Steps(1);
  EXPECT_TRUE(h.e.graphics.hGPal);
  // Five colours of three bytes each, the palette written by Picture.
  EXPECT_EQ(h.e.graphics.palette.size(), 15u);
  EXPECT_EQ(h.e.graphics.hbmpParts02.pixels[0], 0u) << "the save-under picture is made anew";
  EXPECT_EQ(h.e.graphics.hbmpParts02.width, 8);
}

TEST(Pictures, BrokenAndRejectedFilesAreReported) {
  Harness h;
  h.files.Put("trap\\OK.BMP", Picture(4, 4, Red));
  // Raw rows are needed here: one byte per pixel makes the cut predictable. Of 16 pixel bytes 10
  // remain, which is rows 0 and 1 and two pixels of row 2, so row(2)[2] is the first one missing.
  std::string broken = Picture(4, 4, Red, false);
  broken.resize(broken.size() - 6);  // the last row and a half are missing
  h.files.Put("trap\\CUT.BMP", broken);
  h.files.Put("trap\\BAD.BMP", "X25" + std::string(40, '7'));
  // BAD goes into the slot OK has just filled, so an empty slot 3 proves that the failed load
  // dropped the earlier picture.
  Play(h, {"LoadBMP( OK , 3 , 0 )", "LoadBMP( BAD , 3 , 1 )", "LoadBMP( CUT , 5 , 1 )"});
  // Stops before CUT, the load that does change the palette; hGPal could not be checked for BAD
  // alone afterwards.
  h.Steps(2);
  EXPECT_TRUE(h.e.graphics.hbmpBak[3].empty()) << "a failed load leaves the slot empty";
  EXPECT_FALSE(h.e.graphics.hGPal) << "a rejected header changes no palette";
  h.Steps(1);
  EXPECT_EQ(h.e.graphics.hbmpBak[5].row(1)[3], kRed);
  EXPECT_EQ(h.e.graphics.hbmpBak[5].row(2)[2], 0u) << "unread rows are black";
  EXPECT_TRUE(h.e.graphics.hGPal) << "the palette changed before the rows broke";
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 2u);
  for (const std::string& b : boxes) {
    EXPECT_EQ(JsonField(b, "text"), "\"Bitmap read ERROR\"");
    EXPECT_EQ(JsonField(b, "style"), "48");
    EXPECT_EQ(JsonField(b, "caption"), "\"Ｑｕｉｌｌｏ　Ｖｅｒ１．０\"");
  }
}

TEST(Pictures, AMissingFileEndsTheProgram) {
  Harness h;
  Play(h, {"LoadBMP( NOTHERE , 0 , 0 )"});
  h.Steps(1);
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  // JsonField keeps the quotes and escapes of the JSON text. Four backslashes in this source are
  // two in the trace and one in the path.
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"ファイル「trap\\\\NOTHERE.BMP」がオープンできません。\"");
  EXPECT_EQ(JsonField(boxes[0], "style"), "16");
  EXPECT_FALSE(h.platform.WindowAlive());
}

TEST(Pictures, OutsideScenarioModesPicturesComeFromTheGameFolder) {
  Harness h;
  h.files.Put("TITLE.BMP", Picture(4, 4, Red));
  h.Script("quill.plt", {"SetMode( LOGO )", "LoadBMP( TITLE , 0 , 0 )", "Custumup(3)", "SetMode( OMAKE )",
                         "LoadBMP( TITLE , 1 , 0 )", "end"});
  h.Start();
  h.Steps(2);
  EXPECT_FALSE(h.e.graphics.hbmpBak[0].empty());
  // dream\TITLE.BMP was never put among the files, so only the path asked for is checked, not a
  // loaded picture.
  h.Steps(3);
  EXPECT_NE(h.Calls("Open").back().find("\"path\":\"dream\\\\TITLE.BMP\""), std::string::npos)
      << "mode 12: dream's folder";
}

TEST(Pictures, PutPictureInNameInputAsksForNoRepaint) {
  Harness h;
  h.Script("quill.plt", {"end"});
  h.Start();
  h.e.graphics.hbmpBak[1] = Surface(4, 4);
  h.e.core.EngineMode = mode::kNameInput;
  PutPicture(h.e, 1, 0, 0, 0, 0, 3, 3);
  EXPECT_TRUE(h.platform.update_region().empty());
  h.e.core.EngineMode = mode::kPlay;
  PutPicture(h.e, 1, 0, 0, 0, 0, 3, 3);
  // The update region's right edge is exclusive: source columns 0 to 3 give 4.
  EXPECT_EQ(h.platform.update_region().right, 4);
}

TEST(Drawing, BevelFrameCornersAndShadowText) {
  Surface s(20, 20);
  // The frame has its corners at (2, 3) and (10, 12), both drawn. The dark right and bottom edges
  // win the two corners they share with the light ones.
  DrawBevelFrame(s, 2, 3, 10, 12, 0xFFFFFF, 0x0000FF);  // dark: red in 0xBBGGRR
  EXPECT_EQ(s.row(3)[2], kWhite);
  EXPECT_EQ(s.row(3)[9], kWhite);
  EXPECT_EQ(s.row(3)[10], kRed) << "(right, top) is dark";
  EXPECT_EQ(s.row(12)[2], kRed) << "(left, bottom) is dark";
  EXPECT_EQ(s.row(11)[2], kWhite);

  Harness h;
  h.Script("quill.plt", {"end"});
  h.Start();
  Surface& window = h.platform.WindowSurface();
  DrawShadowText(h.e, window, 100, 100, test::Sjis("ＡＢ:") + "\r\n", 0xFFFFFF, 0x0000FF);
  // Counts pixels of exactly this colour in rows 100 to 117, with x1 excluded. The checks use
  // loose minimums, so they do not depend on the exact shape of the glyphs.
  auto lit = [](const Surface& t, int x0, int x1, uint32_t colour) {
    int n = 0;
    for (int y = 100; y < 118; ++y) {
      for (int x = x0; x < x1; ++x) n += t.row(y)[x] == colour;
    }
    return n;
  };
  EXPECT_GT(lit(window, 100, 116, kWhite), 10) << "the first cell";
  EXPECT_GT(lit(window, 116, 132, kWhite), 10) << "the second cell, 16 pixels on";
  EXPECT_EQ(lit(window, 132, 150, kWhite), 0) << "the colon and the line end are not drawn";
  // The range is that of the two cells moved one pixel to the right.
  EXPECT_GT(lit(window, 101, 133, kRed), 5) << "the shadow";
  EXPECT_EQ(lit(h.e.graphics.hbmp, 100, 132, kWhite), lit(window, 100, 132, kWhite)) << "the same into the back buffer";
  EXPECT_EQ(window.row(99)[99], 0u) << "the background stays";
}

}  // namespace
}  // namespace quillo
