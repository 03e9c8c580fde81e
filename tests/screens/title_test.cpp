// The title menu: its four screens, their buttons, the scenario scripts, the
// bonus screen's locks and the menu bar's groups.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/x256.h"
#include "resources/menu.h"
#include "screens/title_menu.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// A picture of w x h in one colour (r, g, b).
std::string Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  // The palette has a single entry and the pixel bytes are all index 0, so the whole picture
  // decodes to that one colour.
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h), 0);
  std::vector<uint8_t> file = EncodeX256(w, h, {r, g, b}, pixels, true);
  return std::string(file.begin(), file.end());
}

// These are the pictures' colours as 0xRRGGBB: (0x10, 0x20, 0x30) in Solid reads back as 0x102030.
// They differ from one another, so one pixel of the back buffer tells which screen is drawn there.
constexpr uint32_t kTopColour = 0x102030, kStartColour = 0x400000, kLoadColour = 0x004000, kBonusColour = 0x00FF00,
                   kLockColour = 0xFF0000;

// A game whose start script goes to the title menu, with the five screens
// and a script for each scenario that records which label it started at.
void StartTitle(Harness& h) {
  // The digits in the names don't follow the menu's order: 4 is the top screen, 1 the start
  // screen, 5 the load screen, 3 the bonus screen, and 2 supplies the strips laid over locked
  // bonus buttons.
  h.files.Put("mmenu4.bmp", Solid(640, 480, 0x10, 0x20, 0x30));
  h.files.Put("mmenu1.bmp", Solid(640, 480, 0x40, 0, 0));
  h.files.Put("mmenu5.bmp", Solid(640, 480, 0, 0x40, 0));
  h.files.Put("mmenu3.bmp", Solid(640, 480, 0, 0xFF, 0));
  h.files.Put("mmenu2.bmp", Solid(640, 480, 0xFF, 0, 0));
  // SetFlag( 9 ) is a tripwire: flags[9] stays 0 as long as the script really stops at MainMenu.
  h.Script("quill.plt", {"SetMode( MMENU )", "MainMenu", "SetFlag( 9 )"});
  // The position in this list is the scenario number, and the flag numbers below are built from
  // it.
  const char* names[] = {"trap.plt", "inga.plt", "i_am_i.plt", "dream.plt", "tuishi.plt"};
  for (int s = 0; s < 5; ++s) {
    std::string n = std::to_string(s);
    // Three flags tell where a script was entered. For scenario 3, flag 13 is set only from the
    // first line, flag 23 from START___ on and flag 33 from OMAKE___. The WaitClick lines hold the
    // script, so the START___ part doesn't run on into the OMAKE___ part.
    h.Script(names[s], {"SetFlag( 1" + n + " )", ":START___", "SetFlag( 2" + n + " )", "SetMode( PLAY )", "WaitClick",
                        ":OMAKE___", "SetFlag( 3" + n + " )", "SetMode( OMAKE )", "WaitClick"});
  }
  // Pictures and scripts have to be stored before the start; the two steps then run SetMode and
  // MainMenu.
  h.Start();
  h.Steps(2);
}

// Rows come first, so y picks the row and x the pixel in it; both must lie inside the picture.
uint32_t Back(Harness& h, int x, int y) { return h.e.graphics.hbmp.row(y)[x]; }

TEST(TitleMenu, MainMenuShowsTheTopScreenAndWaits) {
  Harness h;
  StartTitle(h);
  EXPECT_EQ(h.e.core.EngineMode, mode::kMainMenu);
  EXPECT_EQ(h.e.script.ActiveTimer, 0) << "the script timer stops";
  EXPECT_EQ(h.e.graphics.hbmpBak[10].width, 640) << "the screen is held in slot 10";
  EXPECT_EQ(Back(h, 320, 240), kTopColour);
  EXPECT_TRUE(h.e.graphics.hGPal) << "loaded with its palette";
  EXPECT_FALSE(h.platform.FindMenuItem(cmd::kLoad1)->grayed) << "the top screen enables the load items";
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kSave1)->grayed);
  // Time passes here so that a script timer left running would get to SetFlag( 9 ) and show up
  // below.
  h.Run(1000);
  EXPECT_EQ(h.e.flag.flags[9], 0) << "nothing after MainMenu runs";
}

// Every button's rectangle with its edges, and the points just outside them.
TEST(TitleMenu, ButtonsHitWithTheirEdgesIncluded) {
  struct Case {
    int x, y;
    int32_t mode;  // the mode the top screen's click leads to (1: nothing hit)
  };
  // Both ends count as hits: columns 187 to 452 and, for the first button, rows up to 156. Columns
  // 186 and 453 and rows 98 and 157 are the nearest misses, and they leave the mode at kMainMenu.
  const Case kCases[] = {
      {187, 99, mode::kStartSelect},  {186, 99, mode::kMainMenu},  {452, 156, mode::kStartSelect},
      {453, 156, mode::kMainMenu},    {300, 157, mode::kMainMenu}, {187, 216, mode::kLoadSelect},
      {452, 273, mode::kLoadSelect},  {300, 274, mode::kMainMenu}, {300, 323, mode::kBonusSelect},
      {300, 380, mode::kBonusSelect}, {300, 381, mode::kMainMenu}, {300, 98, mode::kMainMenu},
  };
  // A hit leaves the top screen, so each point needs a fresh game.
  for (const Case& c : kCases) {
    Harness h;
    StartTitle(h);
    h.Click(c.x, c.y);
    EXPECT_EQ(h.e.core.EngineMode, c.mode) << c.x << "," << c.y;
  }
}

// Top to bottom the buttons stand for scenarios 3, 0, 4, 1 and 2; each opens
// its folder's script at START___.
TEST(TitleMenu, TheStartScreenOpensEachScenarioScriptAtItsLabel) {
  struct Case {
    int y;  // a point on the button, and on its top and bottom edges
    const char* script;
    int scenario;
  };
  const Case kCases[] = {{51, "dream.plt", 3},   {108, "dream.plt", 3},  {131, "trap.plt", 0}, {188, "trap.plt", 0},
                         {212, "tuishi.plt", 4}, {268, "tuishi.plt", 4}, {292, "inga.plt", 1}, {348, "inga.plt", 1},
                         {376, "i_am_i.plt", 2}, {424, "i_am_i.plt", 2}};
  for (const Case& c : kCases) {
    Harness h;
    StartTitle(h);
    // Row 150 lies in the top screen's first button, which ends at row 156, so this click leads to
    // the start screen.
    h.Click(300, 150);
    ASSERT_EQ(h.e.core.EngineMode, mode::kStartSelect);
    EXPECT_EQ(Back(h, 320, 240), kStartColour);
    // Column 163 is the leftmost one that hits; the next test shows that 162 misses.
    h.Click(163, c.y);
    EXPECT_EQ(test::Sjis(c.script), h.e.script.CurrentScript) << c.y;
    // The click only opens the script and restarts its timer. The mode has to be checked before
    // the steps below, because the script's own SetMode changes it.
    EXPECT_EQ(h.e.core.EngineMode, mode::kStartSelect) << "the mode stays until the script's SetMode";
    EXPECT_EQ(h.e.script.ActiveTimer, 1);
    EXPECT_EQ(h.e.script.MenuHover, -1);
    EXPECT_TRUE(h.platform.FindMenuItem(cmd::kSave1)->grayed);
    // Two steps run the SetFlag and SetMode lines after START___. For dream.plt that sets flag 23
    // and leaves flag 13 at 0.
    h.Steps(2);
    std::string n = std::to_string(c.scenario);
    EXPECT_EQ(h.e.flag.flags[10 + c.scenario], 0) << "the script starts at START___, not its first line";
    EXPECT_EQ(h.e.flag.flags[20 + c.scenario], 1) << c.script;
    EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
  }
}

TEST(TitleMenu, TheStartScreenForgetsTheSlotPicturesAndIgnoresMisses) {
  Harness h;
  StartTitle(h);
  // A name planted in a picture slot shows when the slots are forgotten: the two misses must keep
  // it and the hit must clear it.
  std::strcpy(h.e.graphics.slots[4].name, "OLD.BMP");
  h.Click(300, 150);
  h.Click(162, 131);  // left of the buttons
  h.Click(300, 109);  // between the first two
  EXPECT_EQ(h.e.script.ActiveTimer, 0);
  EXPECT_STREQ(h.e.graphics.slots[4].name, "OLD.BMP");
  // The same point that opened this screen now lies on its second button, rows 131 to 188, so it
  // starts trap.plt.
  h.Click(300, 150);
  EXPECT_STREQ(h.e.graphics.slots[4].name, "") << "no earlier picture is restored by a later load";
}

TEST(TitleMenu, BackReturnsToTheTopScreenFromEveryOtherScreen) {
  struct Case {
    int y;  // the top screen's button
    bool by_esc;
  };
  // Rows 120, 240 and 350 lead from the top screen to the start, load and bonus screens.
  const Case kCases[] = {{120, false}, {240, false}, {350, false}, {120, true}, {350, true}};
  for (const Case& c : kCases) {
    Harness h;
    StartTitle(h);
    h.Click(300, c.y);
    // Without this check a click that hit nothing would leave the top screen up, and the test of
    // the way back would prove nothing.
    ASSERT_NE(h.e.core.EngineMode, mode::kMainMenu);
    if (c.by_esc) {
      h.Key(vk::kEscape);
    } else {
      h.RightClick(10, 10);
    }
    EXPECT_EQ(h.e.core.EngineMode, mode::kMainMenu) << c.y;
    EXPECT_EQ(Back(h, 320, 240), kTopColour);
    EXPECT_EQ(h.Count("PopupMenu"), 0) << "no pop-up menu opens on these screens";
    // The bonus screen greys the load items, so the return has to enable them again.
    EXPECT_FALSE(h.platform.FindMenuItem(cmd::kLoad1)->grayed);
  }
}

TEST(TitleMenu, TheRightButtonOnTheTopScreenOpensThePopUpAndStays) {
  Harness h;
  StartTitle(h);
  // The point lies on the start button, which shows that the right button doesn't press it.
  h.RightClick(300, 120);
  EXPECT_EQ(h.Count("PopupMenu"), 1);
  EXPECT_EQ(h.e.core.EngineMode, mode::kPopup);
  // The pop-up keeps the mode it covers in SavedMode, and closing it puts that mode back.
  EXPECT_EQ(h.e.core.SavedMode, mode::kMainMenu);
  h.Click(600, 10);  // closes nothing but the menu's mode
  EXPECT_EQ(h.e.core.EngineMode, mode::kMainMenu);
  EXPECT_EQ(h.e.script.ActiveTimer, 0) << "the script stays stopped under the title";
  h.Run(1000);
  EXPECT_EQ(h.e.flag.flags[9], 0) << "nothing after MainMenu runs";
}

// With only scenario 3 finished the top button is open and the other four
// show mmenu2.bmp's strips and do nothing.
TEST(TitleMenu, TheBonusScreenLocksTheScenariosNotFinished) {
  Harness h;
  StartTitle(h);
  h.e.flag.EndFlags[3] = 1;
  // Every third element is 1, so element 50 is 0 (50 mod 3 is 2) and element 51 is 1. The 7
  // planted in flags2[50] below must therefore be overwritten by a zero.
  for (int i = 0; i < 80; ++i) h.e.flag.LookFlags[3][i] = static_cast<uint16_t>(i % 3 == 0);
  h.e.flag.flags2[50] = 7;
  h.Click(300, 350);
  ASSERT_EQ(h.e.core.EngineMode, mode::kBonusSelect);
  EXPECT_EQ(Back(h, 300, 50), kBonusColour) << "the finished scenario's button";
  // Strip i covers columns 168 to 472 and rows 24 + 72i to 72 + 72i; for i = 1 these are rows 96
  // to 144. Two opposite corners are tested along with the pixels just beside them.
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(Back(h, 168, 24 + 72 * i), kLockColour) << i;
    EXPECT_EQ(Back(h, 472, 72 + 72 * i), kLockColour) << i;
    EXPECT_EQ(Back(h, 167, 24 + 72 * i), kBonusColour) << "the strip is 305 x 49";
    EXPECT_EQ(Back(h, 473, 72 + 72 * i), kBonusColour);
  }
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kLoad1)->grayed);
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kSave1)->grayed);
  // These rows fall in strips 1 to 4, for example 120 in rows 96 to 144 and 330 in rows 312 to
  // 360.
  for (int y : {120, 200, 260, 330}) {
    h.Click(300, y);
    EXPECT_EQ(h.e.script.ActiveTimer, 0) << "a locked button does nothing";
  }
  // The point lies outside the area a strip would cover, right of column 472 and above row 24, so
  // the button is larger than its strip.
  h.Click(476, 19);
  EXPECT_EQ(test::Sjis("dream.plt"), h.e.script.CurrentScript);
  EXPECT_EQ(h.e.flag.flags2[0], 1);
  EXPECT_EQ(h.e.flag.flags2[1], 0);
  EXPECT_EQ(h.e.flag.flags2[50], 0) << "all 80 elements come from LookFlags";
  EXPECT_EQ(h.e.flag.flags2[51], 1);
  h.Steps(2);
  EXPECT_EQ(h.e.flag.flags[33], 1) << "the script starts at OMAKE___";
  EXPECT_EQ(h.e.core.EngineMode, mode::kBonus);
}

TEST(TitleMenu, TheBonusScreensBackButtonReturnsToTheTop) {
  Harness h;
  StartTitle(h);
  h.Click(300, 350);
  // The button lies below the five scenarios and works though none of them is finished.
  h.Click(163, 436);
  EXPECT_EQ(h.e.core.EngineMode, mode::kMainMenu);
  EXPECT_EQ(Back(h, 320, 240), kTopColour);
}

TEST(TitleMenu, TheLoadScreenStaysWhenTheSlotIsMissingOrDeclined) {
  Harness h;
  StartTitle(h);
  h.Click(300, 240);
  ASSERT_EQ(h.e.core.EngineMode, mode::kLoadSelect);
  EXPECT_EQ(Back(h, 320, 240), kLoadColour);
  h.Click(300, 60);
  // The assertion stops the test before an empty list would be indexed. JsonField returns the raw
  // value, so the expected text carries its own quotation marks.
  ASSERT_EQ(h.Calls("MessageBox").size(), 1u);
  EXPECT_EQ(JsonField(h.Calls("MessageBox")[0], "text"), "\"セーブデータ(No.１)は有りません。\"");
  EXPECT_EQ(h.e.core.EngineMode, mode::kLoadSelect);
  EXPECT_EQ(h.e.script.ActiveTimer, 0);
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kSave1)->grayed);
}

TEST(TitleMenu, EnterOnAButtonClicksIt) {
  Harness h;
  StartTitle(h);
  // The pointer is moved without a click; Enter takes its position, which lies on the start
  // button, as the place to click.
  h.platform.SetPointerPos(300, 120);
  h.Key(vk::kReturn);
  EXPECT_EQ(h.e.core.EngineMode, mode::kStartSelect);
}

TEST(TitleMenu, AMissingScreenPictureEndsTheProgram) {
  Harness h;
  // StartTitle isn't used, so no picture is stored and the top screen's mmenu4.bmp is the first
  // one missed.
  h.Script("quill.plt", {"MainMenu"});
  h.Start();
  h.Steps(1);
  EXPECT_EQ(JsonField(h.Calls("MessageBox").at(0), "text"), "\"ファイル「mmenu4.bmp」がオープンできません。\"");
  EXPECT_FALSE(h.platform.WindowAlive());
}

}  // namespace
}  // namespace quillo
