// The text speed: a framed page's characters appear one after another at
// the chosen pace, a click during it shows the rest at once, and at 0 (the
// default) a page appears whole as it always did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message/text_display.h"
#include "screens/click_wait.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

const std::vector<std::string> kPage = {"あいうえお", "かきく", "", "WaitClick", "WaitClick"};

// A framed window and the lines, played at the text speed the settings file gives.
void Play(Harness& h, int speed, const std::vector<std::string>& lines = kPage) {
  if (speed != 0) h.files.Put("quillo-settings.json", "{\"text_speed\": " + std::to_string(speed) + "}");
  std::string text;
  for (std::string l : {"SetMode( PLAY )", "DrawSw( 0 )", "MesWindowCreate( w )",
                        "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )"}) {
    text += l + "\r\n";
  }
  for (const std::string& l : lines) text += test::Sjis(l) + "\r\n";
  text += "end\r\n";
  h.files.Put("quill.plt", text);
  h.Start();
  // Up to the moment the page is shown.
  while (h.Count("Page") == 0 && h.platform.AdvanceToNextTick(h.platform.now() + 10000)) {
  }
  ASSERT_EQ(h.Count("Page"), 1);
}

// The square of cell `cell` of line `line` of the page, shadow included.
Rect Cell(const Harness& h, int line, int cell) {
  const MessageWindowState& w = h.e.window;
  int size = h.e.text.CharSize;
  int x = w.PageTextOrigin.x + cell * (size + w.CharGap), y = w.PageTextOrigin.y + line * (size + w.LineGap);
  return Rect{x, y, x + size + 1, y + size + 1};
}

// The page's text: the first line's five cells and the second line's three.
Rect Text(const Harness& h) {
  Rect r = Union(Cell(h, 0, 0), Cell(h, 0, 4));
  return Union(r, Cell(h, 1, 2));
}

bool Same(const Surface& a, const Surface& b, const Rect& r) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (a.row(y)[x] != b.row(y)[x]) return false;
    }
  }
  return true;
}

// The page as speed 0 draws it.
Surface AtOnce() {
  Harness h;
  Play(h, 0);
  return h.platform.WindowSurface();
}

// Runs until the script waits for its click.
void UntilWaiting(Harness& h) {
  h.Steps(1000);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
}

TEST(TextSpeed, ZeroShowsThePageWholeAtOnceAsItAlwaysDid) {
  Harness h;
  Play(h, 0);
  UntilWaiting(h);
  EXPECT_EQ(h.Count("TextReveal"), 0);
  EXPECT_EQ(h.timer_ticks[timer::kTextReveal], 0);
  Surface start = h.platform.WindowSurface();
  h.Run(3000);
  EXPECT_TRUE(Same(start, h.platform.WindowSurface(), Text(h))) << "nothing more appears";
  EXPECT_FALSE(Same(start, Surface(kScreenWidth, kScreenHeight), Text(h))) << "the page stands";
}

TEST(TextSpeed, TheCharactersAppearOneAfterAnotherAtTheChosenPaceAndEndAsThePageAtOnce) {
  struct Case {
    int speed;
    int ms;  // a cell's wait
  };
  const Case kCases[] = {{1, 100}, {5, 60}, {10, 10}};
  Surface whole = AtOnce();
  for (const Case& c : kCases) {
    Harness h;
    Play(h, c.speed);
    ASSERT_EQ(RevealMillisPerCell(c.speed), c.ms);
    std::vector<std::string> notes = h.Calls("TextReveal");
    ASSERT_EQ(notes.size(), 1u) << c.speed;
    EXPECT_EQ(JsonField(notes[0], "cells"), "8") << c.speed;
    EXPECT_EQ(JsonField(notes[0], "ms"), std::to_string(c.ms)) << c.speed;
    EXPECT_FALSE(Same(whole, h.platform.WindowSurface(), Cell(h, 0, 0))) << c.speed << ": nothing shown yet";
    // Cell by cell: the cells shown are as the whole page has them, the next not yet.
    const Rect order[] = {Cell(h, 0, 0), Cell(h, 0, 1), Cell(h, 0, 2), Cell(h, 0, 3),
                          Cell(h, 0, 4), Cell(h, 1, 0), Cell(h, 1, 1), Cell(h, 1, 2)};
    for (int k = 0; k < 8; ++k) {
      h.Run(static_cast<uint64_t>(c.ms));
      EXPECT_TRUE(Same(whole, h.platform.WindowSurface(), order[k])) << c.speed << ": cell " << k;
      if (k + 1 < 8) {
        EXPECT_FALSE(Same(whole, h.platform.WindowSurface(), order[k + 1])) << c.speed << ": cell " << k;
      }
    }
    EXPECT_TRUE(Same(whole, h.platform.WindowSurface(), Text(h))) << c.speed;
    EXPECT_FALSE(TextRevealRunning(h.e)) << c.speed;
    EXPECT_EQ(h.e.core.ClickWaiting, 1) << c.speed << ": the page waits for its click";
  }
}

TEST(TextSpeed, AClickDuringItShowsTheRestAtOnceAndThePageStillWaits) {
  Surface whole = AtOnce();
  Harness h;
  Play(h, 1);
  UntilWaiting(h);
  ASSERT_TRUE(TextRevealRunning(h.e));
  h.Click(320, 240);
  EXPECT_TRUE(Same(whole, h.platform.WindowSurface(), Text(h)));
  EXPECT_EQ(h.e.core.ClickWaiting, 1) << "the click only completed the page";
  EXPECT_EQ(h.e.text.TextFlg, 1);
  EXPECT_EQ(JsonField(h.Calls("TextReveal").back(), "ended"), "\"click\"");
  h.Click(320, 240);
  EXPECT_EQ(h.e.core.ClickWaiting, 0) << "the next click turns the page";
}

TEST(TextSpeed, AutoAdvanceCountsTheReadingTimeFromThePageWhole) {
  Harness h;
  Play(h, 1);
  UntilWaiting(h);
  h.e.settings.player.auto_speed = 10;
  h.Key(vk::kF3);
  while (TextRevealRunning(h.e)) h.Run(10);
  uint64_t whole = h.platform.now();
  ASSERT_EQ(h.e.core.ClickWaiting, 1) << "the page stands while its characters appear";
  while (h.e.core.ClickWaiting && h.platform.now() - whole < 10000) h.Run(10);
  // The reading time of 16 bytes counts from the page whole.
  EXPECT_GE(h.platform.now() - whole, ReadingMillis(16, 10) - 10);
  EXPECT_LE(h.platform.now() - whole, ReadingMillis(16, 10) + 20);
  EXPECT_EQ(h.Count("AutoAdvance"), 1);
}

TEST(TextSpeed, CtrlSkippingShowsPagesAtOnce) {
  Harness h;
  h.files.Put("quillo-settings.json", "{\"text_speed\": 1}");
  h.Script("quill.plt", {"SetMode( PLAY )", "DrawSw( 0 )", "MesWindowCreate( w )",
                         "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )", "LoopTilClick", "あいう", "",
                         "WaitClick", "}"});
  h.Start();
  h.Steps(1);  // the mode is PLAY, where Ctrl skips
  h.Input(MsgKind::KeyDown, vk::kControl, 1);
  h.Run(2000);
  EXPECT_GE(h.Pages().size(), 2u);
  EXPECT_EQ(h.Count("TextReveal"), 0);
}

}  // namespace
}  // namespace quillo
