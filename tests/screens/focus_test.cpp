// Moving by keys from entry to entry: the title's buttons, the choice
// menus' entries, the name input's characters and buttons (by the d-pad:
// its keyboard arrows keep their step); the pointer and the highlight go
// with the focus, a page keeps the arrows' old step, and the setting turns
// the focus off.

#include "screens/focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/x256.h"
#include "platform/message.h"
#include "screens/name_input.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::Sjis;

std::string Solid(int w, int h) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h), 0);
  std::vector<uint8_t> file = EncodeX256(w, h, {0x20, 0x20, 0x20}, pixels, true);
  return std::string(file.begin(), file.end());
}

// The title's top screen, waiting; each scenario's script waits at a page.
void StartTitle(Harness& h) {
  for (const char* p : {"mmenu1.bmp", "mmenu2.bmp", "mmenu3.bmp", "mmenu4.bmp", "mmenu5.bmp"})
    h.files.Put(p, Solid(640, 480));
  h.Script("quill.plt", {"SetMode( MMENU )", "MainMenu", "WaitClick"});
  for (const char* s : {"trap.plt", "inga.plt", "i_am_i.plt", "dream.plt", "tuishi.plt"}) {
    h.Script(s, {":START___", "SetMode( PLAY )", "page", "", "WaitClick"});
  }
  h.Start();
  h.Steps(2);
}

// The name input, waiting.
void StartNameInput(Harness& h) {
  h.files.Put("moji.bmp", Solid(640, 480));
  h.files.Put("ber.bmp", Solid(24, 4));
  h.Script("quill.plt", {"InputName", "＠＠＠", "", "WaitClick"});
  h.Start();
  h.Steps(2);
}

// A list menu of three rows at (40, 300), waiting; entry h goes to the
// label with its number (1 the first) in its seventh byte, which sets a flag.
void StartListMenu(Harness& h) {
  h.Script("quill.plt", {"MeshMenu( 40,300,0000FF,000000,FF0000,000000,0)", "    CHOICE00 いち", "    CHOICE00 に",
                         "    CHOICE00 さん", "}", ":CHOICE10", "SetFlag( 1 )", "WaitClick", ":CHOICE20",
                         "SetFlag( 2 )", "WaitClick", ":CHOICE30", "SetFlag( 3 )", "WaitClick"});
  h.Start();
  h.Steps(4);
  ASSERT_EQ(h.e.choice.MenuCount, 3);
}

Point Pointer(Harness& h) { return h.platform.PointerPos(); }

void PointerAt(Harness& h, Point p) {
  h.platform.SetPointerPos(p.x, p.y);
  h.Input(MsgKind::MouseMove, 0, PackPoint(p.x, p.y));
}

struct Step {
  Point from;
  uint32_t key;
  Point to;
};

void ExpectSteps(Harness& h, const std::vector<Step>& steps, const char* screen) {
  for (const Step& s : steps) {
    PointerAt(h, s.from);
    h.Key(s.key);
    Point p = Pointer(h);
    EXPECT_TRUE(p.x == s.to.x && p.y == s.to.y)
        << screen << ": from (" << s.from.x << ", " << s.from.y << ") key 0x" << std::hex << s.key << std::dec
        << " to (" << p.x << ", " << p.y << "), expected (" << s.to.x << ", " << s.to.y << ")";
  }
}

TEST(KeyFocus, TheTitleScreensButtonsByDirection) {
  Harness h;
  StartTitle(h);
  // The top screen: start, load, bonus, one below the other (their middles).
  Point start{319, 127}, load{319, 244}, bonus{319, 351};
  ExpectSteps(h,
              {{{0, 0}, vk::kDown, start},  // on none: the nearest first
               {{630, 470}, vk::kUp, bonus},
               {start, vk::kDown, load},
               {load, vk::kDown, bonus},
               {bonus, vk::kDown, bonus},  // the last stays
               {bonus, vk::kUp, load},
               {load, vk::kNumpad0 + 8, start},
               {start, vk::kGamepadDpadDown, load},
               {start, vk::kRight, start},
               {start, vk::kLeft, start}},
              "top");
  // Enter on the focused start button opens the start screen; Esc goes back.
  PointerAt(h, {0, 0});
  h.Key(vk::kDown);
  h.Key(vk::kReturn);
  ASSERT_EQ(h.e.core.EngineMode, mode::kStartSelect);
  ExpectSteps(h, {{{319, 79}, vk::kDown, {319, 159}}, {{319, 400}, vk::kUp, {319, 320}}}, "start");
  h.Key(vk::kEscape);
  EXPECT_EQ(h.e.core.EngineMode, mode::kMainMenu) << "Esc goes back to the top screen";
}

TEST(KeyFocus, TheNameInputsCharactersAndButtons) {
  Harness h;
  StartNameInput(h);
  // A cell's middle: 11 right of its left edge, 12 below its top.
  auto cell = [](int block, int column, int row) {
    EXPECT_NE(KanaCell(block, column, row), "\x81\x40") << "a cell that holds a character";
    return Point{KanaBlockAt(block).left + kCellWidth * column + 11, KanaBlockAt(block).top + kCellHeight * row + 12};
  };
  Point del{75, 419}, end{555, 419};
  ExpectSteps(h,
              {{cell(1, 0, 0), vk::kGamepadDpadRight, cell(1, 1, 0)},
               {cell(1, 1, 0), vk::kGamepadDpadLeft, cell(1, 0, 0)},
               {cell(1, 0, 0), vk::kGamepadDpadDown, cell(1, 0, 1)},
               {cell(1, 0, 1), vk::kGamepadDpadUp, cell(1, 0, 0)},
               {cell(1, 4, 0), vk::kGamepadDpadRight, cell(2, 0, 0)},  // into the next block
               {cell(1, 0, 4), vk::kGamepadDpadDown, cell(5, 0, 0)},
               {cell(5, 0, 2), vk::kGamepadDpadDown, cell(5, 0, 3)},
               {del, vk::kGamepadDpadRight, end},
               {end, vk::kGamepadDpadLeft, del},
               {end, vk::kGamepadDpadDown, end},
               {end, vk::kGamepadDpadRight, end},                 // nothing lies more right than up
               {{320, 5}, vk::kGamepadDpadDown, cell(3, 0, 0)}},  // on none: the nearest
              "name input");
  // Typed by the d-pad: the first cell, then the end button.
  PointerAt(h, cell(1, 0, 0));
  h.Key(vk::kReturn);
  EXPECT_EQ(h.e.nameInput.enteredCount, 1);
  for (int i = 0; i < 12; ++i) h.Key(vk::kGamepadDpadDown);
  for (int i = 0; i < 12; ++i) h.Key(vk::kGamepadDpadRight);
  EXPECT_EQ(Pointer(h).x, end.x);
  EXPECT_EQ(Pointer(h).y, end.y);
  h.Key(vk::kReturn);
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay) << "the end button took the name";
  EXPECT_EQ(std::string(h.e.text.HeroName), Sjis("あ"));
}

TEST(KeyFocus, TheNameInputsKeyboardArrowsKeepTheirStep) {
  Harness h;
  StartNameInput(h);
  PointerAt(h, {45, 100});
  h.Key(vk::kRight);
  h.Key(vk::kDown);
  EXPECT_EQ(Pointer(h).x, 53);
  EXPECT_EQ(Pointer(h).y, 108);
}

TEST(KeyFocus, AChoiceMenusEntriesLightAsUnderTheMouseAndEnterTakesThem) {
  Harness h;
  StartListMenu(h);
  PointerAt(h, {600, 20});
  struct Case {
    uint32_t key;
    int entry;  // lit and under the pointer after the key
  };
  const Case kCases[] = {{vk::kDown, 0}, {vk::kDown, 1},  {vk::kDown, 2},          {vk::kDown, 2},
                         {vk::kUp, 1},   {vk::kRight, 1}, {vk::kGamepadDpadUp, 0}, {vk::kNumpad0 + 2, 1}};
  for (const Case& c : kCases) {
    h.Key(c.key);
    EXPECT_EQ(h.e.script.MenuHover, c.entry) << "key 0x" << std::hex << c.key;
    EXPECT_EQ(h.e.choice.MenuLit, c.entry) << "drawn lit";
    const MenuEntry& m = h.e.script.menutbl[c.entry];
    // The menus look 15 right of and 8 below the pointer.
    EXPECT_EQ(Pointer(h).x + 15, (m.left + m.right) / 2);
    EXPECT_EQ(Pointer(h).y + 8, (m.top + m.bottom) / 2);
    EXPECT_EQ(h.e.cursor.pointerX, Pointer(h).x) << "the drawn pointer follows";
    EXPECT_EQ(h.e.cursor.pointerY, Pointer(h).y);
  }
  h.Key(vk::kReturn);
  h.Steps(3);
  EXPECT_EQ(h.e.flag.flags[2], 1) << "Enter took the second entry";
  EXPECT_EQ(h.e.flag.flags[1], 0);
}

TEST(KeyFocus, APageKeepsTheArrowsStepAndTheDpadLeavesThePointerToTheWindow) {
  Harness h;
  h.Script("quill.plt", {"page", "", "WaitClick"});
  h.Start();
  h.Steps(4);
  PointerAt(h, {100, 100});
  h.Key(vk::kDown);
  EXPECT_EQ(Pointer(h).y, 108) << "eight pixels, as always";
  h.Key(vk::kRight);
  EXPECT_EQ(Pointer(h).x, 108);
  h.Key(vk::kGamepadDpadDown);
  EXPECT_EQ(Pointer(h).y, 108) << "the window glides the pointer with the d-pad";
  EXPECT_EQ(Pointer(h).x, 108);
}

TEST(KeyFocus, TheSettingOffKeepsTheArrowsStepEverywhere) {
  struct Case {
    const char* screen;
    void (*start)(Harness&);
  };
  const Case kCases[] = {{"title", StartTitle}, {"name input", StartNameInput}, {"list menu", StartListMenu}};
  for (const Case& c : kCases) {
    Harness h;
    c.start(h);
    h.e.settings.player.arrow_focus = false;
    PointerAt(h, {200, 200});
    h.Key(vk::kDown);
    h.Key(vk::kLeft);
    EXPECT_EQ(Pointer(h).x, 192) << c.screen;
    EXPECT_EQ(Pointer(h).y, 208) << c.screen;
    h.Key(vk::kGamepadDpadDown);
    EXPECT_EQ(Pointer(h).y, 208) << c.screen << ": the d-pad only glides";
  }
}

}  // namespace
}  // namespace quillo
