// The program-drawn pointer and the click-wait indicator: drawn into the
// window over the back buffer, animated by timers 10 and 2, and put back.

#include "screens/pointer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/surface_ops.h"
#include "graphics/x256.h"
#include "resources/menu.h"
#include "resources/pointer_icons.h"
#include "screens/click_wait.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// Painted straight into the window, it shows whether a later call drew there: where it is still
// visible, nothing was drawn.
constexpr uint32_t kMarker = 0x12AB34;

// Sends the position inside the message, as a real mouse move does.
void Move(Harness& h, int x, int y) { h.Input(MsgKind::MouseMove, 0, PackPoint(x, y)); }

// Whether the window shows `icon` at (x, y): its drawn pixels, and the back
// buffer where it is transparent.
bool ShowsIcon(Harness& h, const Icon& icon, int x, int y) {
  const Surface& w = h.platform.WindowSurface();
  const Surface& b = h.e.graphics.hbmp;
  for (int r = 0; r < 32; ++r) {
    for (int c = 0; c < 32; ++c) {
      int tx = x + c, ty = y + r;
      // Parts beyond the window's edge are skipped, so an icon that lies wholly outside would
      // count as shown.
      if (tx < 0 || ty < 0 || tx >= w.width || ty >= w.height) continue;
      uint32_t p = icon.pixels[r * 32 + c];
      uint32_t want = (p >> 24) ? (p & 0xFFFFFF) : b.row(ty)[tx];
      if (w.row(ty)[tx] != want) return false;
    }
  }
  return true;
}

// Whether the window shows the back buffer in the 32x32 area at (x, y).
bool ShowsBackBuffer(Harness& h, int x, int y) { return ShowsIcon(h, Icon{}, x, y); }

// Covers exactly the area of one icon and leaves the back buffer as it was.
void Mark(Harness& h, int x, int y) { FillRect(h.platform.WindowSurface(), x, y, 32, 32, kMarker); }

// A picture menu with one entry, waiting, in front of a grey scene.
void PictureMenu(Harness& h) {
  h.Script("quill.plt",
           {"SetMode( PLAY )", "g_boxfill( 0 , 0 , 639 , 479 , 808080 )", "menu(0000FF,000000,FF0000,000000)",
            "     100,100 - 200,131  LEFT____ left", "}", ":LEFT____", "WaitClick", "after"});
  h.Start();
  // Stops when the menu is up or when there is no further tick, so a menu that fails to appear
  // ends in the check below and not in an endless loop.
  while (h.e.choice.MenuCount == 0 && h.platform.AdvanceToNextTick(10000)) {
  }
  // A failed ASSERT leaves only this helper; the calling test carries on from there.
  ASSERT_EQ(h.e.choice.MenuCount, 1);
}

TEST(Pointer, TheMenuShowsItWhereTheMouseIsAndHidesTheSystemPointer) {
  Harness h;
  Move(h, 300, 200);  // before the window exists: the platform keeps the position
  PictureMenu(h);
  Move(h, 300, 200);
  EXPECT_EQ(h.e.cursor.CursorShown, 1);
  EXPECT_EQ(h.e.cursor.CursorKind, 0);
  EXPECT_TRUE(ShowsIcon(h, BuiltInPointerIcon("ARROW"), 300, 200));
  auto calls = h.Calls("ShowSystemPointer");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(JsonField(calls.back(), "shown"), "false");
  // The choice ends the menu, and with it the time in which the program draws its own pointer.
  h.Click(100, 100);
  calls = h.Calls("ShowSystemPointer");
  EXPECT_EQ(JsonField(calls.back(), "shown"), "true") << "the choice gives the system pointer back";
  EXPECT_TRUE(ShowsBackBuffer(h, 100, 100)) << "after the choice the area under the pointer shows the back buffer";
}

TEST(Pointer, AMoveToWhereItWasDrawnDrawsNothing) {
  Harness h;
  PictureMenu(h);
  Move(h, 300, 200);
  // Covers the pointer just drawn, so drawing it again in the same place would show.
  Mark(h, 300, 200);
  Move(h, 300, 200);
  EXPECT_EQ(h.platform.WindowSurface().row(215)[315], kMarker) << "nothing was drawn";
  Move(h, 301, 200);
  EXPECT_TRUE(ShowsIcon(h, BuiltInPointerIcon("ARROW"), 301, 200));
  // Column 300 belongs to the old area but not to the new one, which starts at 301. It held the
  // marker, so grey proves that it was copied back.
  EXPECT_EQ(h.platform.WindowSurface().row(200)[300], 0x808080u) << "the old area was put back first";
}

TEST(Pointer, TheFirstDrawPutsBackTheAreaAtTheOrigin) {
  Harness h;
  h.Script("quill.plt", {"SetMode( PLAY )", "MeshMenu( 40,300,0,0,0,0,0)", "    A_____00 a", "}"});
  h.Start();
  while (h.e.choice.MenuCount == 0 && h.platform.AdvanceToNextTick(10000)) {
  }
  // There has been no move yet. The area to put back then still has its starting position (0, 0),
  // so the first draw cleans up there.
  Mark(h, 0, 0);
  Move(h, 400, 100);
  EXPECT_TRUE(ShowsBackBuffer(h, 0, 0));
  EXPECT_TRUE(ShowsIcon(h, BuiltInPointerIcon("SELECT"), 400, 100));
}

TEST(Pointer, Timer10AnimatesWhileTheMenuWaitsAndStopsWithTheChoice) {
  Harness h;
  PictureMenu(h);
  EXPECT_TRUE(h.platform.TimerRunning(timer::kPointer));
  auto set = h.Calls("SetTimer");
  bool armed = false;
  // Looks through the whole list of calls, because other timers are set along the way.
  for (const std::string& c : set) armed |= JsonField(c, "id") == "10" && JsonField(c, "ms") == "150";
  EXPECT_TRUE(armed) << "timer 10 runs at 150 ms";
  // Set directly, since the menu itself takes the arrow, on which no animation could be seen.
  h.e.cursor.CursorKind = 6;  // the hand shows its frames
  Move(h, 300, 200);
  // The first tick shows frame 0, not 1, and the fourth comes back to it. Image names count from
  // 1, so frame 0 is HAND_1.
  for (int frame : {0, 1, 2, 0}) {
    h.Run(150);
    std::string name = "HAND_" + std::to_string(frame + 1);
    EXPECT_TRUE(ShowsIcon(h, BuiltInPointerIcon(name), 300, 200)) << name;
  }
  h.Click(100, 100);
  EXPECT_FALSE(h.platform.TimerRunning(timer::kPointer));
  EXPECT_EQ(h.e.cursor.CursorShown, 0);
}

TEST(Pointer, AfterAnAnimationDrewUnderItThePointerIsDrawnAgain) {
  Harness h;
  PictureMenu(h);
  Move(h, 300, 200);
  Mark(h, 300, 200);  // a blink frame copied its area from the back buffer
  // A mouse move to the same place would draw nothing, so an animation that painted over the
  // pointer needs this separate call.
  RedrawProgramPointer(h.e);
  EXPECT_TRUE(ShowsIcon(h, BuiltInPointerIcon("ARROW"), 300, 200));
}

TEST(Pointer, ChangeMouseChangesNothingAndFlushFlgTakesTheArrowAgain) {
  Harness h;
  h.Script("quill.plt", {"MeshMenu( 40,300,0,0,0,0,0)", "    A_____00 a", "}", ":A_____10", "ChangeMouse",
                         "SetFlag( 1 )", "FlushFlg", "WaitClick"});
  h.Start();
  while (h.e.choice.MenuCount == 0 && h.platform.AdvanceToNextTick(10000)) {
  }
  EXPECT_EQ(h.e.cursor.CursorKind, 12);
  h.Click(30, 295);
  // Flag 1 is set by the line after ChangeMouse, so finding it set proves that ChangeMouse has
  // already run when the pointer kind is compared.
  h.Steps(2);
  EXPECT_EQ(h.e.cursor.CursorKind, 12) << "ChangeMouse";
  EXPECT_EQ(h.e.flag.flags[1], 1);
  h.Steps(1);
  EXPECT_EQ(h.e.cursor.CursorKind, 0) << "FlushFlg";
}

TEST(Pointer, AGamePictureReplacesABuiltInImage) {
  Harness h;
  // 64x32: the image on the left (red, and a blue row), its mask on the
  // right: black where the image covers, white elsewhere.
  std::vector<uint8_t> palette = {0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255};
  // Palette index 0 is black, 1 red, 2 white and 3 blue; the picture starts out white.
  std::vector<uint8_t> pixels(64 * 32, 2);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) pixels[y * 64 + x] = y == 5 ? 3 : 1;
    // The mask covers the left 16 columns only. The red image under the other 16 must not appear,
    // which shows that the mask decides and not the colour.
    for (int x = 32; x < 64; ++x) pixels[y * 64 + x] = (x - 32) < 16 ? 0 : 2;
  }
  std::vector<uint8_t> file = EncodeX256(64, 32, palette, pixels, true);
  h.files.Put("cursor/ARROW.BMP", std::string(file.begin(), file.end()));
  PictureMenu(h);
  Move(h, 300, 200);
  Icon want;
  for (int y = 0; y < 32; ++y) {
    // 0xFF in the top byte makes the pixel a drawn one. Columns 16 to 31 stay transparent.
    for (int x = 0; x < 16; ++x) want.pixels[y * 32 + x] = 0xFF000000u | (y == 5 ? 0x0000FFu : 0xFF0000u);
  }
  EXPECT_TRUE(ShowsIcon(h, want, 300, 200));
  EXPECT_EQ(h.Count("Refused"), 0);
}

TEST(Pointer, APictureTooSmallForAnImageIsRefusedAndTheBuiltInStays) {
  Harness h;
  // 16 x 16, where image and mask side by side need 64 x 32.
  std::vector<uint8_t> file = EncodeX256(16, 16, {0, 0, 0}, std::vector<uint8_t>(256, 0), false);
  h.files.Put("cursor/ARROW.BMP", std::string(file.begin(), file.end()));
  PictureMenu(h);
  Move(h, 300, 200);
  EXPECT_TRUE(ShowsIcon(h, BuiltInPointerIcon("ARROW"), 300, 200));
  // The refusal is recorded once and the menu works on with the built-in arrow.
  EXPECT_EQ(h.Count("Refused"), 1);
}

TEST(PointerImages, ThirteenKindsOfThreeFramesFromTwentyNineImages) {
  EXPECT_STREQ(PointerFrameName(4, 0), "FACE_3") << "kind 4 runs its images backwards";
  EXPECT_STREQ(PointerFrameName(7, 1), "MOUSE_3") << "kind 7 runs 1, 3, 2";
  EXPECT_STREQ(PointerFrameName(7, 2), "MOUSE_2");
  // Kinds run from 0 to 12 and frames from 0 to 2; the first value past either end gives a null
  // pointer.
  EXPECT_EQ(PointerFrameName(13, 0), nullptr);
  EXPECT_EQ(PointerFrameName(0, 3), nullptr);
  for (int kind = 0; kind < 13; ++kind) {
    for (int frame = 0; frame < 3; ++frame) {
      const char* name = PointerFrameName(kind, frame);
      ASSERT_NE(name, nullptr);
      EXPECT_GE(PointerImageIndex(name), 0) << name;
      Icon icon = BuiltInPointerIcon(name);
      int drawn = 0;
      // Counts the opaque pixels among the 1024. More than 40 rules out an image that is empty or
      // nearly so.
      for (uint32_t p : icon.pixels) drawn += (p >> 24) != 0;
      EXPECT_GT(drawn, 40) << name << " is drawn";
    }
  }
  for (const char* pointer : {"ARROW", "HAND_1", "PENCIL", "SELECT"}) {
    // Row 8, column 15 is element 8 * 32 + 15 = 271, and it has to be opaque in the images used
    // for pointing.
    EXPECT_NE(BuiltInPointerIcon(pointer).pixels[8 * 32 + 15] >> 24, 0u) << pointer << " points at (15, 8)";
  }
  // Frames of an animated kind differ.
  Icon rest = BuiltInPointerIcon("MOUSE_1"), pressed = BuiltInPointerIcon("MOUSE_3");
  EXPECT_NE(std::memcmp(rest.pixels, pressed.pixels, sizeof rest.pixels), 0);
}

// ---- the click-wait indicator

// A page in the framed window at (96, 368), then a click wait.
void ClickWait(Harness& h) {
  h.Script("quill.plt",
           {"SetMode( PLAY )", "MesWindowCreate( w )", "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 2 )",
            "a page", "", "WaitClick", "after"});
  h.Start();
  // Runs until the page is complete and the click wait begins, or until there are no more ticks.
  while (!h.e.core.ClickWaiting && h.platform.AdvanceToNextTick(10000)) {
  }
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
}

TEST(ClickIndicator, RunsItsFramesAtTheWindowsLowerRightWhileTheClickWaits) {
  Harness h;
  ClickWait(h);
  // This gives (504, 448). With its 32 rows the indicator ends exactly at the bottom of the
  // 480-line window.
  const int x = 96 + 408, y = 368 + 80;
  EXPECT_TRUE(h.platform.TimerRunning(timer::kClickIndicator));
  // One millisecond short of the first tick, so together with the next call the start is pinned to
  // 150 ms.
  h.Run(149);
  EXPECT_TRUE(ShowsBackBuffer(h, x, y)) << "nothing before the first tick";
  h.Run(1);
  // Frames 0, 1, 2 and a rest on 0, 150 ms each: MOUSE_1, MOUSE_3, MOUSE_2, MOUSE_1.
  bool first = true;
  // A round takes four ticks, since frame 0 is held once more after frame 2. That is why MOUSE_1
  // comes twice in a row where one round meets the next.
  for (const char* name : {"MOUSE_1", "MOUSE_3", "MOUSE_2", "MOUSE_1", "MOUSE_1", "MOUSE_3"}) {
    if (!first) h.Run(150);
    first = false;
    EXPECT_TRUE(ShowsIcon(h, BuiltInPointerIcon(name), x, y)) << name << " at " << h.platform.now();
  }
}

TEST(ClickIndicator, EveryEndOfTheWaitStopsItAndPutsBackItsArea) {
  for (const char* how : {"click", "wait off", "load"}) {
    Harness h;
    ClickWait(h);
    // Two ticks, so the second frame is in the window when the wait ends.
    h.Run(300);
    const int x = 96 + 408, y = 368 + 80;
    // Without an indicator to begin with, the check that its area was put back would prove
    // nothing.
    ASSERT_FALSE(ShowsBackBuffer(h, x, y)) << how;
    if (std::string(how) == "click") {
      h.Click(20, 20);
    } else if (std::string(how) == "wait off") {
      // The choice is queued first because the right click opens the popup menu, which takes its
      // answer from the queue.
      h.platform.QueueChoice(cmd::kWaitOff);
      h.RightClick(20, 20);
    } else {
      EndClickWait(h.e, false);  // what a load does
    }
    EXPECT_EQ(h.e.core.ClickWaiting, 0) << how;
    EXPECT_FALSE(h.platform.TimerRunning(timer::kClickIndicator)) << how;
    EXPECT_TRUE(ShowsBackBuffer(h, x, y)) << how;
    // The frame goes back to 0 so that the next wait begins its round from the start.
    EXPECT_EQ(h.e.cursor.ClickFrame, 0) << how;
  }
}

TEST(ClickIndicator, NoWaitNoIndicator) {
  Harness h;
  h.Script("quill.plt", {"WaitClick", "LoopTilClick", "IncFlag2( 0 )", "}"});
  h.Start();
  // With this setting at 0 the script passes both the plain click wait and the loop without
  // starting the indicator's timer.
  h.e.settings.MsgWait = 0;
  h.Steps(3);
  EXPECT_FALSE(h.platform.TimerRunning(timer::kClickIndicator));
}

}  // namespace
}  // namespace quillo
