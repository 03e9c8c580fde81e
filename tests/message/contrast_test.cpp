// The high-contrast message window: the page's text on an opaque dark panel,
// through everything that draws the window again, and the old window with
// the setting off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/x256.h"
#include "message/message_window.h"
#include "resources/menu.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;

// The window at (96, 360); its text from (120, 372): 25 cells of 16 pixels
// across, 4 rows of 16 pixels with 4 between them.
constexpr int kTextLeft = 120, kTextTop = 372, kTextRight = 120 + 25 * 16;
constexpr int kRowPitch = 20;

// Stripes of red and green behind the window, which its see-through parts show.
std::string Stripes() {
  std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0};
  std::vector<uint8_t> pixels(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) pixels[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(2 + (x / 3 + y) % 2);
  }
  std::vector<uint8_t> file = EncodeX256(640, 480, palette, pixels, true);
  return std::string(file.begin(), file.end());
}

// Three pages of one line each over the stripes, each waiting for a click.
void Play(Harness& h, bool high_contrast) {
  h.files.Put("trap\\BACK.BMP", Stripes());
  std::string text;
  for (const char* l : {"SetMode( PLAY )", "DrawSw( 0 )", "LoadPutBMP( BACK , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 0 )",
                        "MesWindowCreate( w )", "MesWindowCustum( 96 , 360 , 24 , 12 , 25 , 4 , 0 , 4 , 2 )"}) {
    text += std::string(l) + "\r\n";
  }
  for (const char* page : {"最初の頁です。", "二つ目の頁です。", "三つ目の頁です。"}) {
    text += test::Sjis(page) + "\r\n\r\nWaitClick\r\n";
  }
  h.files.Put("quill.plt", text + "end\r\n");
  if (high_contrast) h.files.Put("quillo-settings.json", "{\"high_contrast\": true}\n");
  h.Start();
  h.Steps(1000);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
}

void Next(Harness& h) {
  h.Click(320, 200);
  h.Steps(1000);
}

const Surface& Window(Harness& h) { return h.platform.WindowSurface(); }

// The rows below the page's one line, across its cells (the second to the
// fourth row, where no glyph stands): whether they are all one dark colour.
bool DarkPanelBelowTheLine(const Surface& s) {
  uint32_t first = s.row(kTextTop + kRowPitch)[kTextLeft];
  for (int y = kTextTop + kRowPitch; y < kTextTop + 4 * kRowPitch - 4; ++y) {
    for (int x = kTextLeft; x < kTextRight; ++x) {
      if (s.row(y)[x] != first) return false;
    }
  }
  auto channel = [&](int shift) { return (first >> shift) & 0xFF; };
  return channel(16) < 0x40 && channel(8) < 0x40 && channel(0) < 0x40;
}

std::string PageText(const Harness& h) {
  std::string line = h.e.text.PageLineCount > 0 ? h.e.text.PageLines[0] : "";
  return line.substr(0, line.find_first_of("\r\n"));
}

TEST(HighContrast, ThePagesTextStandsOnAnOpaqueDarkPanelInItsOwnColourWithItsShadow) {
  Harness off, on;
  Play(off, false);
  Play(on, true);
  EXPECT_FALSE(DarkPanelBelowTheLine(Window(off))) << "the old window lets the stripes through";
  EXPECT_TRUE(DarkPanelBelowTheLine(Window(on)));
  // The text's own pixels are where they were, in the text colour (white),
  // and every one has its shadow or more text to its lower right.
  uint32_t panel = Window(on).row(kTextTop + kRowPitch)[kTextLeft];
  int white = 0;
  for (int y = kTextTop; y < kTextTop + 16; ++y) {
    for (int x = kTextLeft; x < kTextRight; ++x) {
      bool was = Window(off).row(y)[x] == 0xFFFFFF, is = Window(on).row(y)[x] == 0xFFFFFF;
      ASSERT_EQ(is, was) << "at (" << x << ", " << y << ")";
      if (is) {
        ++white;
        ASSERT_NE(Window(on).row(y + 1)[x + 1], panel) << "no shadow at (" << x + 1 << ", " << y + 1 << ")";
      }
    }
  }
  EXPECT_GT(white, 0) << "the line is drawn";
  // Outside the window's frame nothing changes.
  int fx = on.e.window.FrameOrigin.x, fy = on.e.window.FrameOrigin.y;
  int fr = fx + WindowWidth(on.e), fb = fy + WindowHeight(on.e);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x >= fx && x < fr && y >= fy && y < fb) continue;
      ASSERT_EQ(Window(on).row(y)[x], Window(off).row(y)[x]) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(HighContrast, ItStaysThroughTheWindowsRestoreTheNextPageGoingBackAndALoad) {
  Harness h;
  Play(h, true);
  h.platform.QueueChoice(cmd::kSave1);  // saved at the first page
  h.platform.QueueAnswer(mb::kIdYes);
  h.RightClick(300, 200);
  h.Click(320, 200);  // the pop-up menu's mode ends
  ASSERT_EQ(PageText(h), test::Sjis("最初の頁です。"));
  h.Key(vk::kSpace);  // the window hidden, and shown again
  h.Key(vk::kSpace);
  EXPECT_TRUE(DarkPanelBelowTheLine(Window(h))) << "after the window's restore";
  Next(h);
  ASSERT_EQ(PageText(h), test::Sjis("二つ目の頁です。"));
  EXPECT_TRUE(DarkPanelBelowTheLine(Window(h))) << "on the next page";
  Next(h);
  h.Key(vk::kPrior);
  ASSERT_EQ(PageText(h), test::Sjis("二つ目の頁です。"));
  EXPECT_TRUE(DarkPanelBelowTheLine(Window(h))) << "gone back a page";
  h.platform.QueueChoice(cmd::kLoad1);
  h.platform.QueueAnswer(mb::kIdYes);
  h.RightClick(300, 200);
  h.Steps(1000);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
  ASSERT_EQ(PageText(h), test::Sjis("最初の頁です。"));
  EXPECT_TRUE(DarkPanelBelowTheLine(Window(h))) << "after the load";
}

// The setting changed in the settings panel while a page stands.
void ChangeSetting(Harness& h, bool high_contrast) {
  PlayerSettings s = h.e.settings.player;
  s.high_contrast = high_contrast;
  h.platform.QueueSettings(s);
  h.Key(vk::kF1);
}

TEST(HighContrast, TurnedOnAndOffAgainThePageShowsTheOldWindowByteForByte) {
  Harness off, h;
  Play(off, false);
  Play(h, false);
  ChangeSetting(h, true);
  EXPECT_TRUE(DarkPanelBelowTheLine(Window(h))) << "the standing page takes the panel at once";
  ChangeSetting(h, false);
  EXPECT_TRUE(Window(h).pixels == Window(off).pixels) << "the old window again";
  Next(off);
  Next(h);
  EXPECT_TRUE(Window(h).pixels == Window(off).pixels) << "and on the next page";
}

TEST(HighContrast, APageGoneBackToAfterTheSettingChangedShowsTheSettingsLook) {
  Harness off, h;
  Play(off, false);
  Play(h, true);
  Next(h);
  ChangeSetting(h, false);
  h.Key(vk::kPrior);
  ASSERT_EQ(PageText(h), test::Sjis("最初の頁です。"));
  EXPECT_TRUE(Window(h).pixels == Window(off).pixels) << "the first page kept with the panel comes back without it";
}

}  // namespace
}  // namespace quillo
