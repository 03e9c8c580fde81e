// The sprite animation, the lip-sync mouth and the eye blinks, over the
// back buffer and the window, with the records a saved game keeps of them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "anim/sprite.h"
#include "graphics/x256.h"
#include "message/message_window.h"
#include "shell/state_dump.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// Colour indices of the test pictures.
enum Ink : int { kBlackInk, kWhiteInk, kRedInk, kGreenInk, kBlueInk, kYellowInk, kTintInk };
// Pixels as the surfaces hold them, 0xRRGGBB. They match the first six entries of the palette that
// Picture writes, so a test can draw with an ink and compare with the colour.
constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                   kYellow = 0xFFFF00;

// A picture file of w x h whose pixels `ink(x, y)` chooses; the seventh
// colour of its table is grey `tint`, so that palettes can be told apart.
std::string Picture(int w, int h, const std::function<int(int, int)>& ink, uint8_t tint = 0) {
  // Seven RGB triples in the order of Ink. The tint fills bytes 18 to 20, which is why a test can
  // read palette[18] to learn whose palette is in force.
  std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255, 255, 0,    0,    0,   255,
                                  0, 0, 0, 255, 255, 255, 0,   tint, tint, tint};
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(ink(x, y));
  }
  std::vector<uint8_t> file = EncodeX256(w, h, palette, pixels, true);
  return std::string(file.begin(), file.end());
}
std::string Plain(int w, int h, int ink, uint8_t tint = 0) {
  return Picture(
      w, h, [ink](int, int) { return ink; }, tint);
}
// Cells side by side, `size` wide, in the given inks.
std::string Strip(int size, int h, std::vector<int> inks) {
  // The integer division picks the cell: with size 32, x 31 is still ink 0 and x 32 is ink 1.
  return Picture(size * static_cast<int>(inks.size()), h,
                 [=](int x, int) { return inks[static_cast<size_t>(x / size)]; });
}

// The pictures most tests use, in the first scenario's folder:
// S  three 32 x 32 cells, red, green, blue (a sheet);
// M  the mouth: three 30 x 30 cells, red (resting), green, blue;
// E  the eyes: 32 x 24 cells, white (resting, cell 2), green (cell 1), red (cell 0).
void PutPictures(Harness& h, const std::string& folder = "trap\\") {
  // S and M store their cells in the order they are shown, while E stores the resting eyes first:
  // cell 2 is at x 0, cell 1 at x 32 and cell 0 at x 64. The blink tests expect exactly this
  // reversal.
  h.files.Put(folder + "S.BMP", Strip(32, 32, {kRedInk, kGreenInk, kBlueInk}));
  h.files.Put(folder + "M.BMP", Strip(30, 30, {kRedInk, kGreenInk, kBlueInk}));
  h.files.Put(folder + "E.BMP", Strip(32, 24, {kWhiteInk, kGreenInk, kRedInk}));
}

// A scenario in PLAY mode with DrawSw 0, started and stepped past its two
// opening lines; every later line takes one step.
void Play(Harness& h, const std::vector<std::string>& lines) {
  // These two lines are the ones the closing Steps(2) consumes, so a test that counts steps after
  // Play counts from its own first line. Adding a line here means raising that number too.
  std::string text = "SetMode( PLAY )\r\nDrawSw( 0 )\r\n";
  for (const std::string& l : lines) text += test::Sjis(l) + "\r\n";
  text += "end\r\n";
  h.files.Put("quill.plt", text);
  h.Start();
  h.Steps(2);
}

// Runs until the script waits for a click (at most 10 s).
void UntilWaiting(Harness& h) {
  // A thousand rounds of 10 ms make the limit. The window is checked as well, so a script that
  // closed the program ends the loop at once and fails in the assertion below. That assertion
  // leaves only this helper; the calling test carries on after the failure.
  for (int i = 0; i < 1000 && !h.e.core.ClickWaiting && h.platform.WindowAlive(); ++i) h.Run(10);
  ASSERT_TRUE(h.e.core.ClickWaiting) << "the script never waited";
}

// The next tick of an animation timer (the script waits; the click
// indicator's and the pointer's ticks in between are passed over).
void NextTick(Harness& h) {
  // The sum over the five timers rises by one whichever of them ticks. The talk timer is among
  // them, so a test with a talking mouth can return from here on the tick that ends the talk
  // instead of on a drawn frame.
  auto animation_ticks = [&h] {
    int n = 0;
    for (uint32_t id : {timer::kBlink0, timer::kMouth, timer::kTalk, timer::kAnim, timer::kBlink1})
      n += h.timer_ticks[id];
    return n;
  };
  int before = animation_ticks();
  while (animation_ticks() == before) ASSERT_TRUE(h.platform.AdvanceToNextTick(UINT64_MAX));
}

// Window reads what is on the screen and Back what is in the back buffer. Many tests check both,
// since a frame has to reach the two of them.
uint32_t Window(Harness& h, int x, int y) { return h.platform.WindowSurface().row(y)[x]; }
uint32_t Back(Harness& h, int x, int y) { return h.e.graphics.hbmp.row(y)[x]; }

// When the calls of one kind on timer `id` were made.
std::vector<uint64_t> CallTimes(Harness& h, std::string_view call, uint32_t id) {
  // Picks the logged calls that name this timer and returns their "t" fields in the order they
  // were made. An empty result means that the call was not made for that timer.
  std::vector<uint64_t> out;
  for (const std::string& line : h.Calls(call)) {
    if (JsonField(line, "id") == std::to_string(id)) out.push_back(std::stoull(JsonField(line, "t")));
  }
  return out;
}

// The periods in call order, so comparing the whole vector with {130} proves both the period and
// that the timer was set just once.
std::vector<uint32_t> SetTimerPeriods(Harness& h, uint32_t id) {
  std::vector<uint32_t> out;
  for (const std::string& line : h.Calls("SetTimer")) {
    if (JsonField(line, "id") == std::to_string(id))
      out.push_back(static_cast<uint32_t>(std::stoul(JsonField(line, "ms"))));
  }
  return out;
}

// ---- the sprite animation

TEST(Sprite, CellsRunRowByRowFromTheSheetOrTheRectangle) {
  // Column i of sx and sy is the expected corner of cell i within its picture; their length is the
  // expected frame count.
  struct Case {
    std::string setup, line;
    int w, h;
    std::vector<int> sx, sy;
  };
  // LoadAnime ends with columns and rows and divides the whole picture: G is 96 x 64, so 3 by 2
  // gives 32 x 32. StartAnime gives a source rectangle whose last pixel counts: 8 to 71 is 64
  // pixels, two columns of 32, starting at 8 and 40.
  const Case kCases[] = {
      {"", "LoadAnime( S , 100 , 50 , 3 , 1 )", 32, 32, {0, 32, 64}, {0, 0, 0}},
      {"", "LoadAnime( G , 0 , 0 , 3 , 2 )", 32, 32, {0, 32, 64, 0, 32, 64}, {0, 0, 0, 32, 32, 32}},
      {"", "LoadAnime( ODD , 0 , 0 , 3 , 1 )", 33, 33, {0, 33, 66}, {0, 0, 0}},  // 100 / 3, integer division
      {"LoadBMP( G , 2 , 0 )", "StartAnime(2,  0,  0,  0,  0, 63, 31, 2, 1)", 32, 32, {0, 32}, {0, 0}},
      {"LoadBMP( G , 2 , 0 )", "StartAnime(2,  0,  0,  8,  4, 71, 35, 2, 1)", 32, 32, {8, 40}, {4, 4}},
      {"LoadBMP( G , 2 , 0 )", "StartAnime(2,  0,  0,  0,  0, 63, 63, 2, 2)", 32, 32, {0, 32, 0, 32}, {0, 0, 32, 32}},
  };
  // Each case gets its own harness, because the timer check at the end expects one single SetTimer
  // in the log.
  for (const Case& c : kCases) {
    Harness h;
    PutPictures(h);
    h.files.Put("trap\\G.BMP", Plain(96, 64, kWhiteInk));
    h.files.Put("trap\\ODD.BMP", Plain(100, 33, kWhiteInk));
    std::vector<std::string> lines;
    if (!c.setup.empty()) lines.push_back(c.setup);
    lines.push_back(c.line);
    lines.push_back("WaitClick");
    Play(h, lines);
    UntilWaiting(h);
    const LARecord& la = h.e.anim.LA;
    EXPECT_EQ(la.cellWidth, c.w) << c.line;
    EXPECT_EQ(la.cellHeight, c.h) << c.line;
    ASSERT_EQ(la.frameCount, static_cast<int>(c.sx.size())) << c.line;
    for (size_t i = 0; i < c.sx.size(); ++i) {
      EXPECT_EQ(la.sx[i], c.sx[i]) << c.line << " cell " << i;
      EXPECT_EQ(la.sy[i], c.sy[i]) << c.line << " cell " << i;
    }
    EXPECT_EQ(la.drawMode, 1);
    EXPECT_EQ(h.e.anim.LA_Timer, 9);
    EXPECT_EQ(SetTimerPeriods(h, 9), std::vector<uint32_t>{130});
  }
}

TEST(Sprite, FramesFollowEvery130MsAndWrap) {
  Harness h;
  PutPictures(h);
  Play(h, {"LoadAnime( S , 100 , 50 , 3 , 1 )", "WaitClick"});
  UntilWaiting(h);
  EXPECT_STREQ(h.e.anim.LA.sheetName, "S.BMP");
  EXPECT_EQ(h.e.anim.AnimSlot, 0);
  EXPECT_TRUE(h.e.graphics.hGPal) << "the sheet's colours became the game palette";
  const uint32_t kCells[] = {kRed, kGreen, kBlue};
  uint64_t last = 0;
  for (int i = 0; i < 7; ++i) {
    // curFrame is the frame the coming tick will draw, not the one on the screen, so it is read
    // before the tick. At i = 4 it is 1, and the tick then shows green.
    EXPECT_EQ(h.e.anim.LA.curFrame, i % 3);
    NextTick(h);
    // On the first round there is no earlier tick to measure from; last is still 0.
    if (i > 0) {
      EXPECT_EQ(h.platform.now() - last, 130u);
    }
    last = h.platform.now();
    EXPECT_EQ(Window(h, 100, 50), kCells[i % 3]) << "tick " << i;
    // The 32 x 32 cell at (100, 50) ends at (131, 81). Together with (132, 50) below, this catches
    // a frame drawn one pixel too narrow or too wide.
    EXPECT_EQ(Window(h, 131, 81), kCells[i % 3]);
    EXPECT_EQ(Back(h, 131, 81), kCells[i % 3]) << "drawn into the back buffer too";
    EXPECT_EQ(Window(h, 132, 50), kBlack) << "only the cell's rectangle";
  }
}

TEST(Sprite, AMaskedSheetNeverShowsItsMaskCell) {
  Harness h;
  // Cell 0 a red square, cell 1 a blue one, each on black; cell 2 the mask,
  // black where the square goes and white around it.
  auto centre = [](int x, int y) { return x % 32 >= 8 && x % 32 < 24 && y >= 8 && y < 24; };
  // The int{...} casts make both returns of the lambda an int. With bare enumerators the mask's
  // return would be of type Ink, the deduced return types would differ and the lambda would not
  // compile.
  h.files.Put("trap\\W.BMP", Picture(96, 32, [&](int x, int y) {
                const int inks[] = {kRedInk, kBlueInk, kBlackInk};
                if (x >= 64) return centre(x, y) ? int{kBlackInk} : int{kWhiteInk};
                return centre(x, y) ? inks[x / 32] : int{kBlackInk};
              }));
  // The green fill gives the scene a colour that no cell contains, so green beside the square can
  // only have come from behind the sprite.
  Play(h, {"g_boxfill( 0 , 0 , 639 , 479 , 00FF00 )", "LoadAnime2( W , 100 , 50 , 3 , 1 )", "WaitClick"});
  UntilWaiting(h);
  EXPECT_EQ(h.e.anim.LA.drawMode, 2);
  EXPECT_EQ(h.e.anim.LA.frameCount, 3);
  for (int i = 0; i < 6; ++i) {
    NextTick(h);
    // (116, 66) is pixel (16, 16) of the cell, inside the coloured square of 8 to 23; (101, 51) is
    // pixel (1, 1), where the mask is white. The colours alternate in twos although frameCount is
    // 3, since the last cell is the mask.
    EXPECT_EQ(Window(h, 116, 66), i % 2 == 0 ? kRed : kBlue) << "tick " << i;
    EXPECT_EQ(Window(h, 101, 51), kGreen) << "the scene shows around the sprite";
    EXPECT_LT(h.e.anim.LA.curFrame, 2) << "the mask is never the next frame";
  }
}

TEST(Sprite, ThirtyCellsRunAndThirtyOneCloseTheProgram) {
  struct Case {
    const char* line;
    const char* message;  // empty: the animation runs
  };
  // Six by five is exactly the thirty cells allowed and 31 by 1 is the first count beyond. The two
  // commands report the overrun in different words, so each text is compared by itself. The quotes
  // belong to the expected value because JsonField returns strings with theirs.
  const Case kCases[] = {
      {"LoadAnime( B , 0 , 0 , 6 , 5 )", ""},
      {"LoadAnime( B , 0 , 0 , 31 , 1 )", "\"LA.sxの添え字が１５を越えました。\""},
      {"StartAnime(1,  0,  0,  0,  0, 59, 49, 6, 5)", ""},
      {"StartAnime(1,  0,  0,  0,  0, 61,  0,31, 1)", "\"LA.sxの添え字が３０を越えました。\""},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.files.Put("trap\\B.BMP", Plain(62, 50, kWhiteInk));
    Play(h, {"LoadBMP( B , 1 , 0 )", c.line, "WaitClick"});
    // One step for LoadBMP and one for the line under test. UntilWaiting would not do here: in the
    // failing cases the program closes before it reaches WaitClick.
    h.Steps(2);
    std::vector<std::string> boxes = h.Calls("MessageBox");
    if (c.message[0] == '\0') {
      EXPECT_TRUE(boxes.empty()) << c.line;
      EXPECT_EQ(h.e.anim.LA.frameCount, 30) << c.line;
      EXPECT_EQ(h.e.anim.LA_Timer, 9) << c.line;
      EXPECT_TRUE(h.platform.WindowAlive());
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.line;
      EXPECT_EQ(JsonField(boxes[0], "text"), c.message);
      EXPECT_EQ(JsonField(boxes[0], "caption"), "\"Error\"");
      EXPECT_EQ(JsonField(boxes[0], "icon"), "\"stop\"");
      EXPECT_FALSE(h.platform.WindowAlive()) << "the program closed";
      // The picture is 62 wide, so 31 columns are 2 pixels each and the thirtieth cell starts at
      // 58. The overrun is found only after the cells that fit have been written.
      EXPECT_EQ(h.e.anim.LA.sx[29], 29 * 2) << "the first thirty cells are kept";
      EXPECT_TRUE(SetTimerPeriods(h, 9).empty()) << "nothing started";
    }
  }
}

TEST(Sprite, KillAnimeLeavesTheFirstFrameAndMarksItsRecord) {
  Harness h;
  PutPictures(h);
  // Frames at 130 and 260 ms (green last), KillAnime at 350 ms.
  Play(h, {"LoadAnime( S , 100 , 50 , 3 , 1 )", "Wait(0300)", "KillAnime", "WaitClick"});
  // Runs LoadAnime and begins the wait; no time has to pass for either, so the 260 ms below hold
  // exactly two frames.
  h.Steps(2);
  h.Run(260);
  EXPECT_EQ(Window(h, 100, 50), kGreen);
  h.Steps(1);
  EXPECT_EQ(Window(h, 100, 50), kRed) << "frame 0 drawn once more";
  EXPECT_EQ(Back(h, 100, 50), kRed);
  EXPECT_EQ(h.e.anim.LA.drawMode, 0);
  EXPECT_EQ(h.e.anim.LA_Timer, 0);
  EXPECT_FALSE(h.platform.TimerRunning(9));
  // Record 4 belongs to the sprite animation, and 0xFFFF in its marker says that the animation has
  // ended, so there is none to resume.
  EXPECT_EQ(h.e.anim.ResumeRecords.record[4].marker, 0xFFFF);
  h.Run(1000);
  EXPECT_EQ(Window(h, 100, 50), kRed);

  // The same command with nothing running. Record 4 keeps marker 0: a record that was not used yet
  // is told by 0xFFFF in its first word, not by its marker.
  Harness idle;
  Play(idle, {"KillAnime", "WaitClick"});
  idle.Steps(1);
  EXPECT_TRUE(CallTimes(idle, "KillTimer", 9).empty()) << "without an animation nothing changes";
  EXPECT_EQ(idle.e.anim.ResumeRecords.record[4].marker, 0);
}

// The message window goes back over a frame only where the two share a
// pixel: a black sprite beside the window's white top edge, poked black in
// the back buffer, tells whether the repair ran.
TEST(Sprite, TheMessageWindowIsRepairedOnlyWhereAFrameOverlapsIt) {
  const std::vector<std::string> window = {"g_boxfill( 0 , 0 , 639 , 479 , 00FF00 )",
                                           "MesWindowCreate( w )",
                                           "MesWindowCustum( 96 , 344 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )",
                                           "LoadBMP( K , 1 , 0 )",
                                           "あいう",
                                           ""};
  // The probe runs the same script once to learn where the window really stands, and the sprite
  // positions below are worked out from that. Changing the window's lines therefore needs no new
  // numbers in the cases.
  Harness probe;
  probe.files.Put("trap\\K.BMP", Plain(32, 32, kBlackInk));
  Play(probe, window);
  // Five steps, up to and including the text line, after which the window's origin and size can be
  // read.
  probe.Steps(5);
  const int X = probe.e.window.FrameOrigin.x, Y = probe.e.window.FrameOrigin.y;
  const int W = WindowWidth(probe.e), Q = WindowHeight(probe.e);
  // Over 64 wide, the middle of the top edge lies at least 32 pixels right of X. No sprite below
  // covers that pixel, the nearest ending at X + 31, so only the window's repair can change it.
  ASSERT_GT(W, 64);
  struct Case {
    const char* side;
    int x, y;  // the 32 x 32 sprite's corner
    bool overlaps;
    int ox, oy;  // a pixel of the window's edge under the sprite
  };
  // A sprite at X - 31 ends in column X and shares one column with the window; at X - 32 it ends
  // at X - 1 and shares none. The other sides are tried in the same way, so an off-by-one in the
  // overlap test fails in one of each pair.
  const Case kCases[] = {
      {"left, one pixel in", X - 31, Y, true, X, Y},
      {"left, touching", X - 32, Y, false, 0, 0},
      {"above, one pixel in", X, Y - 31, true, X, Y},
      {"above, touching", X, Y - 32, false, 0, 0},
      {"right, one pixel in", X + W - 1, Y, true, X + W - 1, Y},
      {"right, touching", X + W, Y, false, 0, 0},
      {"below, one pixel in", X, Y + Q - 1, true, X, Y + Q - 1},
      {"below, touching", X, Y + Q, false, 0, 0},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.files.Put("trap\\K.BMP", Plain(32, 32, kBlackInk));
    char line[64];
    std::snprintf(line, sizeof line, "StartAnime(1,%3d,%3d,  0,  0, 31, 31, 1, 1)", c.x, c.y);
    std::vector<std::string> lines = window;
    lines.insert(lines.end(), {line, "WaitClick"});
    Play(h, lines);
    UntilWaiting(h);
    // The repair is about a window that shows text; without this the touching cases could pass for
    // the wrong reason.
    ASSERT_EQ(h.e.text.TextFlg, 1);
    // The edge is white here. Black in the back buffer stays black unless the tick draws the
    // window again, which makes the repair visible at a point that the sprite does not reach.
    h.e.graphics.hbmp.row(Y)[X + W / 2] = kBlack;
    NextTick(h);
    EXPECT_EQ(Back(h, X + W / 2, Y), c.overlaps ? kWhite : kBlack) << c.side;
    if (c.overlaps) {
      EXPECT_EQ(Window(h, c.ox, c.oy), kWhite) << c.side << ": the window's edge stays on top of the frame";
    }
  }
}

// ---- the looping animation

std::string LoopFrames(Harness& h, int n) {
  // Neighbouring frames get different inks, so each tick shows a change; from the sixth frame on
  // the inks repeat, F5 being red like F0. The frames are 40 x 30, a size no other picture here
  // has, which lets a slot's width tell that a frame is in it.
  const int inks[] = {kRedInk, kGreenInk, kBlueInk, kYellowInk, kWhiteInk};
  for (int i = 0; i < n; ++i) h.files.Put("trap\\F" + std::to_string(i) + ".BMP", Plain(40, 30, inks[i % 5]));
  return {};
}

// The first four characters of a frame line are passed over whatever they are, blanks or dashes.
// The extension is put on anew after the cut, so "F2.bmp.old" is cut to F2 and becomes "F2.BMP".
TEST(Loop, EachFrameIsTheWholePictureOfItsSlot) {
  Harness h;
  LoopFrames(h, 3);
  // The name runs from the fifth character to the line end, cut at its first ".".
  Play(h, {"LoopAnime( 200 , 100 )", "    F0.BMP", "----F1", "    F2.bmp.old", "}", "WaitClick"});
  UntilWaiting(h);
  const AnimState& a = h.e.anim;
  EXPECT_EQ(a.LoopActive, 1);
  EXPECT_EQ(a.LA.frameCount, 3);
  EXPECT_EQ(a.LA.cellWidth, 40);
  EXPECT_EQ(a.LA.cellHeight, 30);
  EXPECT_STREQ(a.Loop.frameNames[0], "F0.BMP");
  EXPECT_STREQ(a.Loop.frameNames[1], "F1.BMP");
  EXPECT_STREQ(a.Loop.frameNames[2], "F2.BMP");
  EXPECT_EQ(a.Loop.posX, 200);
  EXPECT_EQ(a.Loop.posY, 100);
  EXPECT_EQ(a.Loop.frameCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(h.e.graphics.hbmpBak[i].width, 40) << "frame " << i << " in slot " << i;
  const uint32_t kFrames[] = {kRed, kGreen, kBlue};
  for (int i = 0; i < 6; ++i) {
    NextTick(h);
    // Here the slot moves with the frame and each picture is drawn whole. A sheet works the other
    // way round: the slot stays and the source cell moves.
    EXPECT_EQ(h.e.anim.AnimSlot, i % 3);
    EXPECT_EQ(Window(h, 239, 129), kFrames[i % 3]) << "tick " << i;
  }
}

// Ten names fill the loop's record, so reading stops after the tenth without looking for the
// brace. With fewer frames the brace is taken as the end of the block.
TEST(Loop, TenFramesLeaveTheClosingBraceToTheDispatcher) {
  Harness h;
  LoopFrames(h, 10);
  std::vector<std::string> lines = {"LoopAnime( 0 , 0 )"};
  for (int i = 0; i < 10; ++i) lines.push_back("    F" + std::to_string(i));
  lines.insert(lines.end(), {"}", "", "WaitClick"});
  Play(h, lines);
  // The first step takes LoopAnime with all its frame lines, the second the brace that was left
  // over.
  h.Steps(2);
  EXPECT_EQ(h.e.anim.LA.frameCount, 10);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(h.e.graphics.hbmpBak[i].empty()) << i;
  EXPECT_EQ(h.Pages(), std::vector<std::string>{"}"}) << "the brace was read as story text";
}

TEST(Loop, AFrameLineWithoutANameIsSkippedWithoutTakingAnIndex) {
  Harness h;
  LoopFrames(h, 2);
  Play(h, {"LoopAnime( 0 , 0 )", "    F0", "", "    .BMP", "  ", "    F1", "}", "WaitClick"});
  UntilWaiting(h);
  // The empty line, "    .BMP" (nothing is left once it is cut at the dot) and the line of two
  // blanks. Each is refused by itself and the block is read on.
  EXPECT_EQ(h.Count("Refused"), 3);
  EXPECT_EQ(h.e.anim.LA.frameCount, 2);
  EXPECT_STREQ(h.e.anim.Loop.frameNames[1], "F1.BMP") << "the second frame takes index 1";
  EXPECT_EQ(h.e.graphics.hbmpBak[1].width, 40);
}

// The script is written by hand, because Play would add line ends and an "end" line. The two steps
// run SetMode and LoopAnime, and the second meets the end of the file while it looks for the
// brace. F1 is recorded by then, but no timer is set.
TEST(Loop, TheScriptEndingInsideTheBlockClosesTheProgram) {
  Harness h;
  LoopFrames(h, 2);
  // The last frame line has no line end: it is still a frame.
  h.files.Put("quill.plt", "SetMode( PLAY )\r\nLoopAnime( 0 , 0 )\r\n    F0\r\n    F1");
  h.Start();
  h.Steps(2);
  EXPECT_FALSE(h.platform.WindowAlive());
  EXPECT_STREQ(h.e.anim.Loop.frameNames[1], "F1.BMP");
  EXPECT_TRUE(SetTimerPeriods(h, 9).empty());
}

TEST(Loop, ASheetAfterALoopTakesItsOwnSlot) {
  struct Case {
    std::string line;
    int slot;
  };
  // StartAnime names its slot, here 5, which the loop's frames in slots 0 to 2 leave untouched.
  // LoadAnime takes no slot number and uses slot 0.
  const Case kCases[] = {{"StartAnime(5,  0,  0,  0,  0, 95, 31, 3, 1)", 5}, {"LoadAnime( S , 0 , 0 , 3 , 1 )", 0}};
  for (const Case& c : kCases) {
    Harness h;
    PutPictures(h);
    LoopFrames(h, 3);
    Play(h, {"LoadBMP( S , 5 , 0 )", "LoopAnime( 0 , 0 )", "    F0", "    F1", "    F2", "}", c.line, "WaitClick"});
    UntilWaiting(h);
    EXPECT_EQ(h.e.anim.LoopActive, 0) << c.line;
    // Four ticks go once round the three cells, so a slot that still followed the frame number
    // would be caught by the second tick.
    for (int i = 0; i < 4; ++i) {
      NextTick(h);
      EXPECT_EQ(h.e.anim.AnimSlot, c.slot) << c.line;
    }
  }
}

// ---- refusals

TEST(Refusals, ABadCommandStartsNothingAndTheScriptGoesOn) {
  struct Case {
    std::vector<std::string> lines;
    const char* what;
  };
  // Each count has to be positive by itself: -1 by -3 is refused though the product is 3. A masked
  // sheet needs at least two cells, as its last one is the mask. Integer division decides the
  // blink cases: 2 pixels over three cells are 0 wide. In the last case the cells are 24 high from
  // y 10, so the mask would start at -14.
  const Case kCases[] = {
      {{"LoadAnime( S , 0 , 0 , 0 , 1 )"}, "LoadAnime"},
      {{"LoadAnime( S , 0 , 0 , 3 , 0 )"}, "LoadAnime"},
      {{"LoadAnime( S , 0 , 0 , -1 , -3 )"}, "LoadAnime"},
      {{"LoadAnime2( S , 0 , 0 , 1 , 1 )"}, "LoadAnime2"},
      {{"LoadAnime( SIXTEENCHARSNAME , 0 , 0 , 3 , 1 )"}, "LoadAnime"},
      {{"LoadAnimeX( S , 0 , 0 , 3 , 1 )"}, "LoadAnime"},  // a cleared record: a grid of 0 x 0
      {{"StartAnime(0,  0,  0,  0,  0, 95, 31, 0, 1)"}, "StartAnime"},
      {{"LoopAnime( 0 , 0 )", "}"}, "LoopAnime"},
      {{"StartMepati(4,5,100, 80,  0,  0, 95, 23)"}, "StartMepati"},  // type 5
      {{"StartMepati(4,0,100, 80,  0,  0,  1, 23)"}, "StartMepati"},  // cells 0 wide
      {{"StartMepati(4,0,100, 80,  0, 23, 95, 22)"}, "StartMepati"},  // 0 high
      {{"StartMepati(4,3,100, 80,  0,  0, 95,  1)"}, "StartMepati"},  // three cells in two rows
      {{"StartMepati(4,2,100, 80,  0, 10, 95, 33)"}, "StartMepati"},  // the mask would lie above y 0
  };
  for (const Case& c : kCases) {
    Harness h;
    PutPictures(h);
    // Slot 4 is filled first so that the StartMepati cases fail for their own numbers and not for
    // lack of a picture.
    std::vector<std::string> lines = {"LoadBMP( E , 4 , 0 )"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    // The flag is set only if the script runs past the refused line.
    lines.insert(lines.end(), {"SetFlag( 3 )", "WaitClick"});
    Play(h, lines);
    UntilWaiting(h);
    std::vector<std::string> refused = h.Calls("Refused");
    ASSERT_EQ(refused.size(), 1u) << c.lines[0];
    EXPECT_EQ(JsonField(refused[0], "what"), "\"" + std::string(c.what) + "\"") << c.lines[0];
    EXPECT_EQ(h.e.flag.flags[3], 1) << c.lines[0] << ": the script went on";
    // The sprite's timer and the two blink timers; none of them may have been set even for a
    // moment. MepatiTop -1 below means that no blink record is in use.
    for (uint32_t id : {6u, 9u, 11u}) EXPECT_TRUE(SetTimerPeriods(h, id).empty()) << c.lines[0];
    EXPECT_EQ(h.e.anim.MepatiTop, -1) << c.lines[0];
    EXPECT_EQ(h.e.anim.LA.frameCount, 0) << c.lines[0];
  }
}

// Both commands have to be checked before they touch the running animation. Were the old one
// stopped or its record cleared first, the sheet name, the frame count or the timer below would be
// lost.
TEST(Refusals, ARefusedCommandLeavesARunningAnimationAlone) {
  Harness h;
  PutPictures(h);
  Play(h, {"LoadAnime( S , 100 , 50 , 3 , 1 )", "LoadAnime2( S , 0 , 0 , 1 , 1 )", "LoopAnime( 0 , 0 )", "}",
           "WaitClick"});
  UntilWaiting(h);
  EXPECT_EQ(h.Count("Refused"), 2);
  EXPECT_STREQ(h.e.anim.LA.sheetName, "S.BMP");
  EXPECT_EQ(h.e.anim.LA.frameCount, 3);
  EXPECT_EQ(h.e.anim.LoopActive, 0);
  EXPECT_TRUE(h.platform.TimerRunning(9));
}

TEST(Refusals, TheLimitsThemselvesAreAccepted) {
  Harness h;
  PutPictures(h);
  // Fifteen characters before the extension is the longest name taken; sixteen is refused in the
  // test above. Two cells are likewise the fewest for a masked sheet, one to show and one for the
  // mask.
  h.files.Put("trap\\FIFTEENCHARNAME.BMP", Strip(32, 32, {kRedInk, kBlueInk}));
  h.files.Put("trap\\T.BMP", Plain(96, 48, kWhiteInk));
  Play(h, {"LoadBMP( T , 4 , 0 )", "LoadAnime2( FIFTEENCHARNAME , 0 , 0 , 2 , 1 )",
           "StartMepati(4,2,100, 80,  0, 24, 95, 47)", "WaitClick"});
  UntilWaiting(h);
  EXPECT_EQ(h.Count("Refused"), 0);
  EXPECT_STREQ(h.e.anim.LA.sheetName, "FIFTEENCHARNAME.BMP");
  // The rectangle runs from y 24 to 47, so the cells are 24 high and the mask starts at 24 - 24 =
  // 0, the topmost place it can have.
  EXPECT_EQ(h.e.anim.Mepati[0].maskY, 0) << "the mask cell directly above the resting one";
  EXPECT_EQ(h.e.anim.Mepati[0].maskX, 0);
}

// ---- the mouth

// The mouth at (300, 200) from slot 3, in a framed window at the bottom.
std::vector<std::string> Talking(std::vector<std::string> after) {
  // The source rectangle 0 to 89 by 0 to 29 gives three cells of 30 x 30. The lines in after
  // follow once the mouth is set up, so their text is spoken by it.
  std::vector<std::string> lines = {"MesWindowCreate( w )",
                                    "MesWindowCustum( 96 , 344 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )",
                                    "LoadBMP( M , 3 , 0 )", "StartKutipaku(3,300,200,  0,  0, 89, 29)"};
  lines.insert(lines.end(), after.begin(), after.end());
  return lines;
}
// Twenty kana of two bytes each and two bytes of line end make 42 bytes, at 20 ms a byte 840 ms.
// The tests build on this: two such lines talk for 1680 ms, and "あい" with 4 + 2 bytes for 120 ms.
const std::string kLongLine = "あいうえおかきくけこさしすせそたちつてと";  // 40 bytes: 840 ms with its line end

TEST(Mouth, CellsCycleEvery110MsUntilThePagesTalkTimeEnds) {
  Harness h;
  PutPictures(h);
  Play(h, Talking({kLongLine, kLongLine, "", "WaitClick"}));
  UntilWaiting(h);
  // A reference, so mouthFrame below follows the running mouth.
  const KutipakuRecord& k = h.e.anim.Kutipaku;
  EXPECT_EQ(k.mouthW, 30);
  EXPECT_EQ(k.mouthH, 30);
  EXPECT_EQ(std::vector<int>(k.mouthCellX, k.mouthCellX + 3), (std::vector<int>{0, 30, 60}));
  EXPECT_EQ(h.e.anim.KutiSlot, 3);
  ASSERT_EQ(h.e.core.AutoDelay, 1680);
  EXPECT_EQ(SetTimerPeriods(h, 8), std::vector<uint32_t>{1680}) << "the page started the talk time";
  const uint32_t kCells[] = {kRed, kGreen, kBlue};
  std::set<uint32_t> seen;
  while (h.platform.TimerRunning(8)) {
    // Read before the tick, because the tick draws this cell and then moves on to the next.
    int f = k.mouthFrame;
    NextTick(h);
    // The tick just passed may be the talk timer's, which ends the talk and puts the resting cell
    // back. The cell read before it is then no longer what the window shows.
    if (!h.e.anim.LipSyncOn) break;
    EXPECT_EQ(Window(h, 300, 200), kCells[f]);
    seen.insert(Window(h, 329, 229));
  }
  EXPECT_EQ(seen.size(), 3u) << "all three cells were shown";
  EXPECT_EQ(h.e.anim.LipSyncOn, 0);
  EXPECT_EQ(Window(h, 300, 200), kRed) << "the resting mouth";
  EXPECT_FALSE(h.platform.TimerRunning(7));
  EXPECT_FALSE(h.platform.TimerRunning(8));
  // Record 0 belongs to the mouth started by StartKutipaku, and its marker tells a save that the
  // mouth has ended.
  EXPECT_EQ(h.e.anim.ResumeRecords.record[0].marker, 0xFFFF);
  for (uint32_t id : {timer::kBlink0, timer::kMouth, timer::kTalk, timer::kAnim, timer::kBlink1}) {
    EXPECT_FALSE(h.platform.TimerRunning(id)) << "no animation runs any more: timer " << id;
  }
}

TEST(Mouth, EachPageStartsTheTalkTimeAgain) {
  Harness h;
  PutPictures(h);
  Play(h, Talking({kLongLine, kLongLine, "", "あい", "", "WaitClick"}));
  UntilWaiting(h);
  // Well past the 120 ms of the second page, so the mouth has been stopped when the checks run.
  h.Run(500);
  EXPECT_EQ(SetTimerPeriods(h, 8), (std::vector<uint32_t>{1680, 120}));
  EXPECT_EQ(h.e.anim.LipSyncOn, 0);
  // The mouth stopped the second page's talk time after it began.
  EXPECT_EQ(CallTimes(h, "KillTimer", 8), std::vector<uint64_t>{CallTimes(h, "SetTimer", 8).back() + 120});
}

TEST(Mouth, TheClickThatEndsTheWaitLeavesTheRestingCell) {
  Harness h;
  PutPictures(h);
  Play(h, Talking({kLongLine, kLongLine, "", "WaitClick", "SetFlag( 2 )"}));
  UntilWaiting(h);
  while (h.e.anim.Kutipaku.mouthFrame != 2) NextTick(h);
  // mouthFrame 2 is the cell to come, so the window shows cell 1, green. The wait is ended at this
  // point so that the resting red cannot be there by chance.
  EXPECT_EQ(Window(h, 300, 200), kGreen);
  h.Click(10, 10);
  // The click itself draws the resting cell into the window and the back buffer; no further tick
  // is awaited here.
  EXPECT_EQ(Window(h, 300, 200), kRed);
  EXPECT_EQ(Back(h, 300, 200), kRed);
  EXPECT_EQ(h.e.anim.LipSyncOn, 0);
  EXPECT_FALSE(h.platform.TimerRunning(7));
  EXPECT_FALSE(h.platform.TimerRunning(8));
  EXPECT_EQ(h.e.anim.KutipakuTimer, 0);
  EXPECT_EQ(h.e.anim.OshaberiTimer, 0);
}

TEST(Mouth, TheSecondFormDrawsTheRestingCellAndItsTalkTimeOnlyEndsItself) {
  Harness h;
  PutPictures(h);
  Play(h, {"LoadBMP( M , 3 , 0 )", "StartKutipaku2(3,300,200,  0,  0, 89, 29)", "WaitClick"});
  UntilWaiting(h);
  EXPECT_EQ(h.e.anim.LipSyncOn, 0);
  // This form has a fixed talk time of 2500 ms and starts it at once, without a page of text.
  // LipSyncOn stays 0, so the mouth timer draws cell 0 at every tick and the cells do not cycle.
  EXPECT_EQ(SetTimerPeriods(h, 8), std::vector<uint32_t>{2500});
  for (int i = 0; i < 5; ++i) {
    NextTick(h);
    EXPECT_EQ(Window(h, 300, 200), kRed);
  }
  // Past the 2500 ms. Timer 8 ends only itself, while in the first form the end of the talk stops
  // timer 7 as well.
  h.Run(2600);
  EXPECT_FALSE(h.platform.TimerRunning(8));
  EXPECT_TRUE(h.platform.TimerRunning(7)) << "the mouth goes on drawing its resting cell";
  // The second form is saved in record 1, apart from the first form's record 0; values[1] is the x
  // of the mouth.
  EXPECT_EQ(h.e.anim.ResumeRecords.record[1].values[1], 300);
}

TEST(Mouth, InThePlainWindowTheStepTimerStartsAgainAfterTheMouth) {
  for (bool framed : {false, true}) {
    Harness h;
    PutPictures(h);
    std::vector<std::string> lines = {"LoadBMP( M , 3 , 0 )", "StartKutipaku(3,300,200,  0,  0, 89, 29)", "WaitClick"};
    // MesWindowCustum goes to the front because the window has to be framed before the mouth
    // starts.
    if (framed) lines.insert(lines.begin(), "MesWindowCustum( 96 , 344 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )");
    Play(h, lines);
    UntilWaiting(h);
    std::vector<std::string> timers = h.Calls("SetTimer");
    // Finds the first start of the mouth timer; what matters is the SetTimer that comes right
    // after it. In the plain window that is timer 1, set at the very same time.
    size_t mouth = 0;
    while (mouth < timers.size() && JsonField(timers[mouth], "id") != "7") ++mouth;
    ASSERT_LT(mouth + 1, timers.size());
    bool restarted =
        JsonField(timers[mouth + 1], "id") == "1" && JsonField(timers[mouth + 1], "t") == JsonField(timers[mouth], "t");
    EXPECT_EQ(restarted, !framed) << (framed ? "framed" : "plain");
  }
}

// ---- the blinks

TEST(Blink, CellZeroAndOneStand100MsThenTheEyesRestTwoToSixSeconds) {
  Harness h;
  PutPictures(h);
  Play(h, {"LoadBMP( E , 4 , 0 )", "StartMepati(4,0,100, 80,  0,  0, 95, 23)", "WaitClick"});
  UntilWaiting(h);
  const MepatiRecord& m = h.e.anim.Mepati[0];
  EXPECT_EQ(m.blinkW, 32);
  EXPECT_EQ(m.blinkH, 24);
  // Entry i is where cell i lies. The strip has the resting eyes first, so cell 0 is the
  // rightmost, at 64.
  EXPECT_EQ(std::vector<int>(m.blinkCellX, m.blinkCellX + 3), (std::vector<int>{64, 32, 0}));
  EXPECT_EQ(h.e.anim.MepatiTop, 0);
  // The first gap is measured from the moment the timer was set, so the first cell also has to
  // come after 100 ms.
  uint64_t started = CallTimes(h, "SetTimer", 6).at(0);
  std::set<uint64_t> rests;
  uint64_t last = started;
  for (int blink = 0; blink < 5; ++blink) {
    // The order of one blink: cell 0, cell 1 and then the resting cell 2.
    const uint32_t kShown[] = {kRed, kGreen, kWhite};
    for (int step = 0; step < 3; ++step) {
      NextTick(h);
      uint64_t gap = h.platform.now() - last;
      last = h.platform.now();
      EXPECT_EQ(Window(h, 100, 80), kShown[step]) << "blink " << blink << " step " << step;
      // Only the first step of a later blink follows a rest. The first blink comes 100 ms after
      // the start, with no rest before it.
      if (step == 0 && blink > 0) {
        // The rest counts from the resting cell's frame.
        EXPECT_GE(gap, 2000u);
        EXPECT_LE(gap, 6000u);
        rests.insert(gap);
      } else {
        EXPECT_EQ(gap, 100u) << "blink " << blink << " step " << step;
      }
    }
  }
  // Five blinks have four rests between them. The test asks only that they are not all the same
  // length, not for any particular values.
  EXPECT_GT(rests.size(), 1u) << "the rests are drawn at random";
  std::vector<uint32_t> periods = SetTimerPeriods(h, 6);
  ASSERT_GE(periods.size(), 3u);
  EXPECT_EQ(periods[0], 100u);
  EXPECT_EQ(periods[1], 100u);
  EXPECT_GE(periods[2], 2000u);
}

TEST(Blink, ThreeStartsUseRecordOneTwiceAndEndsGoInReverse) {
  Harness h;
  PutPictures(h);
  Play(h,
       {"LoadBMP( E , 4 , 0 )", "StartMepati(4,0,100, 80,  0,  0, 95, 23)", "StartMepati(4,0,200, 80,  0,  0, 95, 23)",
        "StartMepati(4,0,300, 90,  0,  0, 95, 23)", "Wait(0400)", "EndMepati", "EndMepati", "EndMepati", "WaitClick"});
  // LoadBMP, three starts and the beginning of the wait. No time has passed, so timer 11 shows
  // just its two starts and no rest yet.
  h.Steps(5);
  const AnimState& a = h.e.anim;
  // MepatiTop is the index of the last record in use. It stops at 1, since there are two records,
  // and so the third start overwrites the second one's position.
  EXPECT_EQ(a.MepatiTop, 1);
  EXPECT_EQ(a.Mepati[0].blinkX, 100);
  EXPECT_EQ(a.Mepati[1].blinkX, 300) << "the third start reconfigured record 1";
  EXPECT_EQ(a.Mepati[1].blinkY, 90);
  EXPECT_EQ(a.Mepati[0].Timer, 6);
  EXPECT_EQ(a.Mepati[1].Timer, 11);
  EXPECT_EQ(SetTimerPeriods(h, 11), (std::vector<uint32_t>{100, 100})) << "started twice";

  // Lets the wait run out and carries out one EndMepati, which ends the record at MepatiTop and
  // lowers it by one.
  h.Steps(1);
  EXPECT_EQ(a.MepatiTop, 0);
  EXPECT_EQ(a.Mepati[1].Timer, 0);
  EXPECT_EQ(a.Mepati[1].blinkRunning, 0);
  // Step 2 is the resting cell, so the eyes are left open whatever cell stood on the screen.
  EXPECT_EQ(a.Mepati[1].blinkStep, 2);
  EXPECT_EQ(Window(h, 300, 90), kWhite) << "record 1 ends on its resting eyes";
  EXPECT_FALSE(h.platform.TimerRunning(11));
  EXPECT_TRUE(h.platform.TimerRunning(6)) << "record 0 blinks on";
  // Records 2 and 3 belong to blink records 0 and 1. While a blink runs its marker holds its type;
  // 0xFFFF replaces it at the end.
  EXPECT_EQ(a.ResumeRecords.record[3].marker, 0xFFFF);
  EXPECT_EQ(a.ResumeRecords.record[2].marker, 0) << "record 0's type, 0";

  h.Steps(1);
  EXPECT_EQ(a.MepatiTop, -1);
  EXPECT_FALSE(h.platform.TimerRunning(6));
  EXPECT_EQ(Window(h, 100, 80), kWhite);
  EXPECT_EQ(a.ResumeRecords.record[2].marker, 0xFFFF);
  h.Steps(1);
  // The third EndMepati finds MepatiTop at -1 and must kill nothing, which this total would
  // reveal.
  EXPECT_EQ(CallTimes(h, "KillTimer", 6).size() + CallTimes(h, "KillTimer", 11).size(), 3u)
      << "one kill when record 1 started again, one for each end; a third EndMepati does nothing";
  EXPECT_EQ(a.MepatiTop, -1);
}

TEST(Blink, MaskedAndUprightStripsTakeTheirCellsFromTheirOwnRectangle) {
  struct Case {
    const char* line;
    std::vector<int> cx, cy;
    int w, h, mx, my;
  };
  // Type 1 divides 10 to 137, 128 pixels, into four: cells at 10, 42 and 74, mask at 106. Type 2
  // has three cells side by side and its mask 24 above, at 30 - 24 = 6. Types 3 and 4 stand
  // upright with cell 0 topmost: 72 rows give three cells, and 96 rows give four with the mask
  // first, at 20. A mask of -1 means the type has none.
  const Case kCases[] = {
      {"StartMepati(4,1,100, 80, 10, 20,137, 43)", {74, 42, 10}, {20, 20, 20}, 32, 24, 106, 20},
      {"StartMepati(4,2,100, 80, 10, 30,105, 53)", {74, 42, 10}, {30, 30, 30}, 32, 24, 10, 6},
      {"StartMepati(4,3,100, 80, 10, 20, 41, 91)", {10, 10, 10}, {20, 44, 68}, 32, 24, -1, -1},
      {"StartMepati(4,4,100, 80, 10, 20, 41,115)", {10, 10, 10}, {44, 68, 92}, 32, 24, 10, 20},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.files.Put("trap\\T.BMP", Plain(160, 120, kWhiteInk));
    Play(h, {"LoadBMP( T , 4 , 0 )", c.line, "WaitClick"});
    UntilWaiting(h);
    const MepatiRecord& m = h.e.anim.Mepati[0];
    EXPECT_EQ(std::vector<int>(m.blinkCellX, m.blinkCellX + 3), c.cx) << c.line;
    EXPECT_EQ(std::vector<int>(m.blinkCellY, m.blinkCellY + 3), c.cy) << c.line;
    EXPECT_EQ(m.blinkW, c.w) << c.line;
    EXPECT_EQ(m.blinkH, c.h) << c.line;
    if (c.mx >= 0) {
      EXPECT_EQ(m.maskX, c.mx) << c.line;
      EXPECT_EQ(m.maskY, c.my) << c.line;
    }
  }
}

TEST(Blink, AMaskedTypeCombinesItsMaskThenItsCell) {
  Harness h;
  // Type 1: resting, cell 1, cell 0, then the mask: black in the middle column, white around.
  h.files.Put("trap\\T.BMP", Picture(128, 24, [](int x, int) {
                // The mask is black where the eyes go and white around them, while the cells are
                // black outside their middle columns. Combining mask and cell therefore changes
                // only the middle and leaves the scene at the sides.
                if (x >= 96) return (x - 96) >= 8 && (x - 96) < 24 ? int{kBlackInk} : int{kWhiteInk};
                const int inks[] = {kBlueInk, kGreenInk, kRedInk};
                return (x % 32) >= 8 && (x % 32) < 24 ? inks[x / 32] : int{kBlackInk};
              }));
  // The fill colour is written blue first: 00FFFF is no blue, full green and full red, hence the
  // yellow expected below.
  Play(h, {"g_boxfill( 0 , 0 , 639 , 479 , 00FFFF )", "LoadBMP( T , 4 , 0 )",
           "StartMepati(4,1,100, 80,  0,  0,127, 23)", "WaitClick"});
  UntilWaiting(h);
  NextTick(h);
  // The eyes are at (100, 80), so this is column 16 of the cell, inside the mask's black part;
  // column 1, tested next, is in its white part.
  EXPECT_EQ(Window(h, 116, 90), kRed) << "cell 0 through the mask";
  EXPECT_EQ(Window(h, 101, 90), kYellow) << "the scene around it";
}

// ---- all of them

TEST(Animations, LosingTheFocusFreezesEveryAnimation) {
  Harness h;
  PutPictures(h);
  Play(h, {"LoadBMP( M , 3 , 0 )", "LoadBMP( E , 4 , 0 )", "LoadAnime( S , 100 , 50 , 3 , 1 )",
           "StartKutipaku(3,300,200,  0,  0, 89, 29)", "StartMepati(4,0,100, 80,  0,  0, 95, 23)", "WaitClick"});
  UntilWaiting(h);
  h.Run(500);
  h.Input(MsgKind::KillFocus);
  // The step counters are compared as well as the pixels, because an animation could move on
  // unseen while the focus is away.
  auto snapshot = [&h] {
    const AnimState& a = h.e.anim;
    return std::vector<int>{a.LA.curFrame, a.Kutipaku.mouthFrame, a.Mepati[0].blinkStep};
  };
  std::vector<int> before = snapshot();
  std::vector<uint32_t> screen = h.platform.WindowSurface().pixels;
  // Longer than the longest rest of 6000 ms, so a blink that still ran would have to show within
  // this time.
  h.Run(7000);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(h.platform.WindowSurface().pixels == screen) << "nothing was drawn";
  h.Input(MsgKind::SetFocus);
  // Just over one period of the sprite (130 ms) and of the mouth (110 ms), enough for each to move
  // on by one. The blink is not asked for, as its rest can last seconds.
  h.Run(140);
  std::vector<int> after = snapshot();
  EXPECT_NE(after[0], before[0]) << "the sprite moves again";
  EXPECT_NE(after[1], before[1]) << "the mouth too";
  EXPECT_FALSE(h.platform.WindowSurface().pixels == screen);
}

TEST(Animations, TheLoadStopsThemAndRebuildsTheSceneFromTheSlotRecords) {
  for (int scenario : {0, 1}) {
    Harness h;
    const std::string folder = scenario == 0 ? "trap\\" : "inga\\";
    PutPictures(h, folder);
    // The tints 11, 22 and 33 tell at the end which of the three pictures brought the palette.
    h.files.Put(folder + "A.BMP", Plain(640, 480, kGreenInk, 11));
    h.files.Put(folder + "B.BMP", Plain(64, 64, kBlueInk, 22));
    h.files.Put(folder + "C.BMP", Plain(32, 32, kRedInk, 33));
    // Slot 0 names A (without palette) but holds the sheet; slot 1 is the
    // scene, slot 2 (with palette) and slot 6 stand on it.
    Play(h, {"Custumup(" + std::to_string(scenario) + ")", "LoadBMP( A , 0 , 0 )",
             "LoadPutBMP( A , 0 , 0 , 640 , 480 , 0 , 0 , 1 , 0 , 0 )",
             "LoadPutBMP( B , 10 , 10 , 64 , 64 , 0 , 0 , 2 , 0 , 1 )",
             "LoadPutBMP( C , 40 , 40 , 32 , 32 , 0 , 0 , 6 , 0 , 0 )", "LoadBMP( M , 3 , 0 )", "LoadBMP( E , 4 , 0 )",
             "LoadAnime( S , 200 , 50 , 3 , 1 )", "StartKutipaku(3,300,200,  0,  0, 89, 29)",
             "StartMepati(4,0,100,280,  0,  0, 95, 23)", "StartMepati(4,0,200,280,  0,  0, 95, 23)", "WaitClick"});
    UntilWaiting(h);
    // The sprite's third tick, at 390 ms, leaves its blue cell. After the second the cell would be
    // green like the scene, and the check below could not tell them apart.
    h.Run(400);
    ASSERT_NE(Back(h, 200, 50), kGreen) << "a frame stands in the back buffer";
    // A white pixel in the far corner, away from every sprite. It turns green again only if the
    // whole back buffer is composed anew, not just the places where frames stood.
    h.e.graphics.hbmp.row(479)[639] = kWhite;
    std::vector<uint32_t> screen = h.platform.WindowSurface().pixels;
    StopAllAnimations(h.e);
    const AnimState& a = h.e.anim;
    for (uint32_t id : {6u, 7u, 8u, 9u}) EXPECT_FALSE(h.platform.TimerRunning(id)) << id;
    EXPECT_TRUE(h.platform.TimerRunning(11)) << "blink record 1 is left running";
    EXPECT_EQ(a.Mepati[0].blinkRunning, 0);
    EXPECT_EQ(a.Mepati[0].Timer, 0);
    EXPECT_EQ(a.Mepati[1].blinkRunning, 1);
    EXPECT_EQ(a.LA.drawMode, 0);
    EXPECT_EQ(a.LA.curFrame, 0);
    EXPECT_EQ(a.LA_Timer, 0);
    EXPECT_EQ(a.LipSyncOn, 0);
    EXPECT_EQ(a.KutipakuTimer, 0);
    EXPECT_EQ(a.OshaberiTimer, 0);
    EXPECT_TRUE(h.platform.WindowSurface().pixels == screen) << "nothing is drawn on the window";
    EXPECT_EQ(Back(h, 200, 50), kGreen) << "the frame is gone: the scene was composed again";
    EXPECT_EQ(Back(h, 639, 479), kGreen);
    EXPECT_EQ(Back(h, 20, 20), kBlue) << "slot 2 over slot 1";
    EXPECT_EQ(Back(h, 50, 50), kRed) << "slot 6 over slot 2";
    // The sheet that LoadAnime put into slot 0 is 96 wide, the picture its record names 640. The
    // width shows that the record was followed.
    EXPECT_EQ(h.e.graphics.hbmpBak[0].width, 640) << "slot 0 reloaded from its record";
    // In scenario 1 slot 0 brings the palette whatever its record says, and
    // no other slot does; otherwise each record's palette mode holds.
    ASSERT_GE(h.e.graphics.palette.size(), 21u);
    // Byte 18 is the tint, and the size check above makes reading it valid. Scenario 1 ends with
    // A's 11; scenario 0 with B's 22, as slot 2's record asks for its palette and slots 0 and 6 do
    // not.
    EXPECT_EQ(h.e.graphics.palette[18], scenario == 1 ? 11 : 22) << "scenario " << scenario;
  }
}

// ---- the save blocks

void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  // Low byte first, as the save blocks store their words: 300, which is 0x012C, becomes 2C 01.
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
std::string Hex(const std::vector<uint8_t>& b) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t v : b) {
    // High digit first, so 0x2C gives "2c". The result can be compared with the dump as text.
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}
std::string DumpedBlock(const std::string& state, const std::string& key) {
  std::string value = JsonField(state, key);
  // Takes off the quotes JsonField leaves around a string. A value too short to have both is
  // returned as it is, and the comparison then fails and shows it.
  return value.size() >= 2 ? value.substr(1, value.size() - 2) : value;
}

TEST(SaveBlocks, StartUpMarksEveryResumeRecordUnused) {
  Harness h;
  Play(h, {"WaitClick"});
  std::vector<uint8_t> resume(180, 0);
  // Five records of 24 bytes fill the first 120 of the 180 bytes. Unused is written as 0xFFFF in
  // the first word of each, while the marker at byte 20 stays 0.
  for (size_t r = 0; r < 5; ++r) PutU16(resume, r * 24, 0xFFFF);
  std::string state = DumpState(h.e);
  EXPECT_EQ(DumpedBlock(state, "ResumeRecords"), Hex(resume));
  EXPECT_EQ(DumpedBlock(state, "LoopRecord"), Hex(std::vector<uint8_t>(2568, 0)));
}

TEST(SaveBlocks, HoldTheValuesOfTheLastCommandsByteForByte) {
  Harness h;
  PutPictures(h);
  LoopFrames(h, 2);
  Play(h, {"LoadBMP( M , 3 , 0 )",
           "LoadBMP( E , 4 , 0 )",
           "LoadBMP( S , 5 , 0 )",
           "MesWindowCustum( 96 , 344 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )",
           "StartKutipaku(3,300,200,  0,  0, 89, 29)",
           "あい",
           "",
           "Wait(0300)",
           "Wait(0050)",
           "StartKutipaku2(3,310,210,  1,  2, 91, 31)",
           "StartMepati(4,0,100, 80,  0,  0, 95, 23)",
           "StartMepati(4,1,120, 90,  0,  0,127, 23)",
           "EndMepati",
           "StartAnime(5, -7,  9,  0,  0, 95, 31, 3, 1)",
           "KillAnime",
           "LoopAnime( 20 , 30 )",
           "    F0",
           "    F1",
           "}",
           "KillAnime",
           "WaitClick"});
  UntilWaiting(h);
  std::vector<uint8_t> resume(180, 0);
  // The values fill words from the start of the record and the marker stands at byte 20, so at
  // most ten values fit; the words not given stay 0.
  auto record = [&resume](size_t r, std::vector<uint16_t> values, uint16_t marker) {
    for (size_t i = 0; i < values.size(); ++i) PutU16(resume, r * 24 + 2 * i, values[i]);
    PutU16(resume, r * 24 + 20, marker);
  };
  record(0, {3, 300, 200, 0, 0, 89, 29, 3, 1}, 0xFFFF);  // the talk time of the page ended the mouth
  // The second form's record still has marker 0, because no command ended it and its 2500 ms were
  // not over in a way that ends the mouth.
  record(1, {3, 310, 210, 1, 2, 91, 31, 3, 1}, 0);
  record(2, {4, 100, 80, 0, 0, 95, 23, 3, 1}, 0);         // type 0; cell 2 at (0, 0)
  record(3, {4, 120, 90, 0, 0, 127, 23, 4, 1}, 0xFFFF);   // type 1, ended by EndMepati
  // -7 is kept as a 16-bit word, 0x10000 - 7 = 0xFFF9. LoopAnime and the KillAnime after it leave
  // these values as they are, since a loop is kept in its own block.
  record(4, {5, 0xFFF9, 9, 0, 0, 95, 31, 3, 1}, 0xFFFF);  // ended by KillAnime
  // The block is 2 bytes, ten names of 256 bytes, and three words: 2 + 2560 = 2562 for x, then y
  // and the frame count, which ends at 2568.
  std::vector<uint8_t> loop(2568, 0);
  std::memcpy(&loop[2], "F0.BMP", 6);
  std::memcpy(&loop[2 + 256], "F1.BMP", 6);
  PutU16(loop, 2562, 20);
  PutU16(loop, 2564, 30);
  PutU16(loop, 2566, 2);
  std::string state = DumpState(h.e);
  EXPECT_EQ(DumpedBlock(state, "ResumeRecords"), Hex(resume));
  EXPECT_EQ(DumpedBlock(state, "LoopRecord"), Hex(loop));
  // The records in memory must have the saved layout itself, without padding. A member added,
  // moved or widened breaks this comparison even when the dump still looks right.
  EXPECT_EQ(std::memcmp(&h.e.anim.ResumeRecords, resume.data(), 180), 0) << "the record as the save writes it";
  EXPECT_EQ(std::memcmp(&h.e.anim.Loop, loop.data(), 2568), 0);
}

TEST(SaveBlocks, TheStateDumpNamesTheRecords) {
  Harness h;
  PutPictures(h);
  Play(h, {"LoadBMP( E , 4 , 0 )", "StartMepati(4,0,100, 80,  0,  0, 95, 23)", "LoadAnime( S , 100 , 50 , 3 , 1 )",
           "WaitClick"});
  UntilWaiting(h);
  std::string state = DumpState(h.e);
  EXPECT_EQ(JsonField(JsonField(state, "LA"), "sheetName"), "\"S.BMP\"");
  // All thirty entries are dumped, not only the three in use; the rest are 0.
  EXPECT_EQ(JsonField(JsonField(state, "LA"), "sx"), "[0,32,64,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]");
  EXPECT_EQ(JsonField(state, "LA_Timer"), "9");
  EXPECT_EQ(JsonField(state, "MepatiTop"), "0");
  EXPECT_NE(JsonField(state, "Mepati").find("\"blinkCellX\":[64,32,0]"), std::string::npos);
  for (const char* key : {"AnimSlot", "LoopActive", "Kutipaku", "LipSyncOn", "KutiSlot", "BlinkEye"}) {
    // For these keys only their presence counts, so a record renamed or dropped from the dump is
    // noticed.
    EXPECT_FALSE(JsonField(state, key).empty()) << key;
  }
}

}  // namespace
}  // namespace quillo
