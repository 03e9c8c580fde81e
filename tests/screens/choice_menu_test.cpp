// The choice menus: the picture menu ("menu") and the list menu in the
// message window ("MeshMenu"): reading, hover, choice and the counters.

#include "screens/choice_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/surface_ops.h"
#include "reader/script_file.h"
#include "resources/menu.h"
#include "shell/state_dump.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

constexpr uint32_t kLit = 0x0000FF;     // highlight text, 0xBBGGRR: red
constexpr uint32_t kNormal = 0xFF0000;  // normal text: blue
const char kMenuLine[] = "menu(0000FF,000000,FF0000,000000)";

// A picture-menu entry line with its fields in their columns.
std::string Entry(int left, int top, int right, int bottom, std::string_view label, std::string_view text) {
  char box[40];
  std::snprintf(box, sizeof box, "     %3d,%3d - %3d,%3d  ", left, top, right, bottom);
  std::string line = box;
  line += std::string(label).substr(0, 8);
  line.resize(33, ' ');
  return line + std::string(text);
}

// A list-menu entry line: the label in columns 4-11, the text from 13.
std::string Item(std::string_view label, std::string_view text) {
  return "    " + std::string(label) + " " + std::string(text);
}

// Runs the script until a menu waits (for at most 30 s more).
void RunUntilMenu(Harness& h) {
  uint64_t until = h.platform.now() + 30000;
  while (h.e.choice.MenuCount == 0 && h.platform.AdvanceToNextTick(until)) {
  }
  ASSERT_NE(h.e.choice.MenuCount, 0) << "no menu came up";
}

// Starts the program and runs its script until a menu waits.
void UntilMenu(Harness& h) {
  h.Start();
  RunUntilMenu(h);
}

void Move(Harness& h, int x, int y) { h.Input(MsgKind::MouseMove, 0, PackPoint(x, y)); }

// Lines from `lines` in a script file; the harness takes only literal lists.
void ScriptOf(Harness& h, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += test::Sjis(l) + "\r\n";
  h.files.Put("quill.plt", text);
}

// The line the script reads next.
std::string NextLine(Harness& h) {
  ReadScriptLine(h.e);
  return std::string(LineText(h.e));
}

int CountColour(const Surface& s, int x, int y, int w, int h, uint32_t xrgb) {
  int n = 0;
  for (int yy = std::max(0, y); yy < std::min(s.height, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(s.width, x + w); ++xx) n += s.row(yy)[xx] == xrgb;
  }
  return n;
}

TEST(PictureMenu, TheHotSpotEdgesAndOverlapsChooseTheFirstEntryThatHoldsIt) {
  Harness h;
  ScriptOf(h, {"SetMode( PLAY )", kMenuLine, Entry(100, 100, 200, 150, "FIRST___", "one"),
               Entry(150, 120, 300, 200, "SECOND__", "two"), Entry(400, 300, 500, 350, "THIRD___", "three"), "}"});
  UntilMenu(h);
  EXPECT_EQ(h.e.choice.MenuCount, 3);
  struct Case {
    int x, y;  // the mouse; the hot spot is 15 right and 8 down
    int hover;
  };
  const Case kCases[] = {
      {85, 92, 0},                                    // hot spot (100, 100): the top-left corner belongs to the box
      {84, 92, -1},                                   // one pixel left of it
      {85, 91, -1},                                   // one pixel above
      {185, 142, 0},                                  // (200, 150): the bottom-right corner too
      {186, 142, 1},                                  // (201, 150): only the second box
      {160, 120, 0},                                  // (175, 128): in both boxes, the earlier wins
      {285, 192, 1},                                  // (300, 200)
      {485, 342, 2},  {486, 343, -1}, {100, 100, 0},  // the mouse itself inside the first box, the hot spot too
      {385, 292, 2},   // (400, 300): the third box's corner, though the mouse is outside it
      {495, 345, -1},  // the mouse inside the third box, its hot spot (510, 353) outside
  };
  for (const Case& c : kCases) {
    Move(h, c.x, c.y);
    EXPECT_EQ(h.e.script.MenuHover, c.hover) << c.x << "," << c.y;
    EXPECT_EQ(h.e.choice.MenuLit, c.hover) << c.x << "," << c.y;
  }
}

TEST(PictureMenu, TheTextIsCentredWithTheCarriageReturnCounted) {
  struct Case {
    std::string text;  // as it stands before the line end
    bool crlf;         // the line ends in CR LF (else LF alone)
    int left, right, top, bottom;
    int x, y;
  };
  const Case kCases[] = {
      {"abc", true, 100, 200, 100, 131, 134, 108},               // four bytes with the CR: 100 + (100 - 32 + 1) / 2
      {"abc", false, 100, 200, 100, 131, 138, 108},              // three without
      {"abcdefghijklmnopqrst", true, 100, 200, 40, 60, 67, 42},  // wider than its box: half the excess to the left
      {"", true, 10, 20, 10, 20, 11, 8},  // the CR alone: (10 - 8 + 1) / 2 = 1; (10 - 15) / 2 = -2 toward zero
  };
  for (const Case& c : kCases) {
    Harness h;
    std::string eol = c.crlf ? "\r\n" : "\n";
    h.files.Put("quill.plt", std::string(kMenuLine) + "\r\n" +
                                 Entry(c.left, c.top, c.right, c.bottom, "A_______", c.text) + eol + "}\r\n");
    UntilMenu(h);
    const MenuEntry& m = h.e.script.menutbl[0];
    EXPECT_EQ(m.textX, c.x) << c.text;
    EXPECT_EQ(m.textY, c.y) << c.text;
    EXPECT_EQ(std::string(m.text), c.text + (c.crlf ? "\r" : "")) << "the line feed goes, the CR stays";
    EXPECT_EQ(m.left, c.left);
    EXPECT_EQ(m.bottom, c.bottom);
    EXPECT_EQ(std::string(m.tag), "A_______");
  }
}

TEST(PictureMenu, TheHighlightIsDrawnOverTheOldGlyphsAndTakenBackByTheNormalColours) {
  Harness h;
  ScriptOf(h, {"SetMode( PLAY )", kMenuLine, Entry(100, 100, 260, 131, "FIRST___", "Choose me"),
               Entry(100, 200, 260, 231, "SECOND__", "Or me"), "}"});
  UntilMenu(h);
  const Surface& w = h.platform.WindowSurface();
  // "Choose me" + CR: 10 bytes, at x = 100 + (160 - 80 + 1) / 2 = 140, y = 108.
  EXPECT_GT(CountColour(w, 140, 108, 80, 16, FromColorRef(kNormal)), 20) << "every entry shows in the normal colour";
  EXPECT_EQ(CountColour(w, 0, 0, 640, 480, FromColorRef(kLit)), 0);
  Move(h, 130, 110);  // over the first entry
  EXPECT_GT(CountColour(w, 140, 108, 80, 16, FromColorRef(kLit)), 20) << "the entry under the pointer lights";
  EXPECT_EQ(CountColour(w, 140, 108, 80, 16, FromColorRef(kNormal)), 0) << "drawn over the same glyphs";
  EXPECT_GT(CountColour(h.e.graphics.hbmp, 140, 108, 80, 16, FromColorRef(kLit)), 20) << "and into the back buffer";
  Move(h, 130, 210);  // over the second
  EXPECT_EQ(CountColour(w, 140, 108, 80, 16, FromColorRef(kLit)), 0) << "the first is normal again";
  EXPECT_EQ(h.e.choice.MenuLit, 1);
  Move(h, 600, 10);
  EXPECT_EQ(h.e.choice.MenuLit, -1);
  EXPECT_EQ(CountColour(w, 0, 0, 640, 480, FromColorRef(kLit)), 0);
}

TEST(PictureMenu, AChoiceJumpsKeepsTheModeAndRestartsTheScript) {
  Harness h;
  ScriptOf(h, {"SetMode( PLAY )", kMenuLine, Entry(100, 100, 200, 131, "LEFT____", "left"),
               Entry(300, 100, 400, 131, "GONE____", "nowhere"), "}", "after the block", ":LEFT____", "went left"});
  UntilMenu(h);
  EXPECT_EQ(h.e.script.ActiveTimer, 0) << "the script waits for the choice";
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
  h.Click(50, 50);  // outside every entry: nothing is taken
  EXPECT_EQ(h.e.choice.MenuCount, 2);
  EXPECT_EQ(h.e.script.ActiveTimer, 0);
  h.Click(100, 100);
  EXPECT_EQ(h.e.choice.MenuCount, 0);
  EXPECT_EQ(h.e.script.MenuHover, -1);
  EXPECT_EQ(h.e.cursor.CursorShown, 0);
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay) << "a picture menu's choice leaves the mode";
  EXPECT_EQ(h.e.script.ActiveTimer, 1);
  EXPECT_EQ(NextLine(h), "went left\r\n");
  // The chosen text stays in black with a white shadow.
  EXPECT_GT(CountColour(h.e.graphics.hbmp, 100, 100, 100, 32, 0xFFFFFF), 0);
}

TEST(PictureMenu, AMissingLabelGoesOnAfterTheBlock) {
  Harness h;
  ScriptOf(h, {"SetMode( PLAY )", kMenuLine, Entry(100, 100, 200, 131, "GONE____", "nowhere"), "}", "after the block"});
  UntilMenu(h);
  h.Click(100, 100);
  EXPECT_EQ(h.e.choice.MenuCount, 0);
  EXPECT_EQ(NextLine(h), "after the block\r\n");
  EXPECT_EQ(h.Count("LabelNotFound"), 1);
}

TEST(PictureMenu, LongListsAndTextsAreBounded) {
  Harness h;
  std::vector<std::string> lines = {kMenuLine};
  for (int i = 0; i < 12; ++i)
    lines.push_back(Entry(10, 20 * i, 100, 20 * i + 15, "E" + std::to_string(i) + "______", "x"));
  lines.push_back(Entry(10, 300, 100, 315, "LONG____", std::string(120, 'y')));  // the thirteenth: dropped
  lines.insert(lines.begin() + 1, Entry(10, 400, 600, 415, "WIDE____", std::string(90, 'w')));
  lines.push_back("}");
  lines.push_back("after the block");
  ScriptOf(h, lines);
  UntilMenu(h);
  EXPECT_EQ(h.e.choice.MenuCount, 10) << "ten entries are kept, the rest read up to the brace";
  EXPECT_EQ(std::strlen(h.e.script.menutbl[0].text), 79u) << "an entry's text is cut at 79 bytes";
  EXPECT_EQ(std::string(h.e.script.menutbl[9].tag), "E8______");
  ReadScriptLine(h.e);
  EXPECT_EQ(LineText(h.e), "after the block\r\n");
}

TEST(Menus, EntryLinesShorterThanTheirColumnsGiveZerosAndEmptyFields) {
  struct Case {
    const char* command;
    const char* entry;
  };
  const Case kCases[] = {
      {kMenuLine, "entry"},       // found by the script fuzzer: no label column at all
      {kMenuLine, ""},            // an empty line
      {kMenuLine, "     100,1"},  // the box cut short
      {"MeshMenu( 40,300,0,0,0,0,0)", "ab"},
      {"MeshMenu( 40,300,0,0,0,0,0)", "    LABEL"},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.files.Put("quill.plt", std::string(c.command) + "\r\n" + c.entry + "\r\n}\r\n");
    UntilMenu(h);
    const MenuEntry& m = h.e.script.menutbl[0];
    EXPECT_EQ(h.e.choice.MenuCount, 1) << c.entry;
    EXPECT_LE(std::strlen(m.tag), 8u) << c.entry;
    EXPECT_LE(std::strlen(m.text), 79u) << c.entry;
    Move(h, 0, 0);
    h.Click(0, 0);
  }
}

TEST(PictureMenu, InReplayModeWithNoLimitEveryEntryShowsAndAnswers) {
  Harness h;
  ScriptOf(h, {"SetReplayFlg", kMenuLine, Entry(100, 100, 200, 131, "ONE_____", "one"),
               Entry(300, 100, 400, 131, "TWO_____", "two"), "}", ":TWO_____", "two taken"});
  UntilMenu(h);
  EXPECT_EQ(h.e.flag.ReplayFlg, 1);
  EXPECT_EQ(h.e.choice.MenuCount, 2);
  h.Click(300, 100);
  EXPECT_EQ(NextLine(h), "two taken\r\n");
}

TEST(PictureMenu, AMenuWithoutEntriesLetsTheScriptGoOn) {
  Harness h;
  h.Script("quill.plt",
           {"menu(0,0,0,0)", "}", "SetFlag( 3 )", "MeshMenu( 40,300,0,0,0,0,0)", "}", "SetFlag( 4 )", "WaitClick"});
  h.Start();
  h.Steps(5);
  EXPECT_EQ(h.e.flag.flags[3], 1);
  EXPECT_EQ(h.e.flag.flags[4], 1);
  EXPECT_EQ(h.e.core.EngineMode, mode::kLogo) << "no list menu came up";
  EXPECT_EQ(h.e.cursor.CursorShown, 0);
}

// A list menu of three entries over the scenario's message window.
std::vector<std::string> ListMenuScript(std::initializer_list<std::string> before, std::string digit,
                                        std::initializer_list<std::string> labels) {
  std::vector<std::string> lines = {"SetMode( PLAY )", "MesWindowCreate( w )",
                                    "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 2 )"};
  lines.insert(lines.end(), before);
  lines.push_back("MeshMenu( 40,300,0000FF,000000,FF0000,000000," + digit + ")");
  lines.push_back(Item("ASK___00", "Ask"));
  lines.push_back(Item("LOOK__00", "Look around"));
  lines.push_back(Item("LEAVE_00", "Leave"));
  lines.push_back("}");
  lines.push_back("after the block");
  for (const std::string& l : labels) {
    lines.push_back(":" + l);
    lines.push_back("at " + l);
  }
  return lines;
}

TEST(ListMenu, EntriesStandOneLinePitchApartFromTheOrigin) {
  Harness h;
  ScriptOf(h, ListMenuScript({}, "0", {}));
  UntilMenu(h);
  EXPECT_EQ(h.e.core.EngineMode, mode::kListMenu);
  EXPECT_EQ(h.e.choice.MeshMenuActive, 1);
  EXPECT_EQ(h.e.cursor.CursorShown, 1);
  EXPECT_EQ(h.e.cursor.CursorKind, 12) << "the SELECT pointer";
  EXPECT_EQ(h.e.text.TextFlg, 1) << "the message window was drawn for the menu";
  // Pitch: CharSize 16 + line gap 4. "Leave" + CR LF: 5 bytes wide.
  const MenuEntry& m = h.e.script.menutbl[2];
  EXPECT_EQ(m.top, 340);
  EXPECT_EQ(m.bottom, 360);
  EXPECT_EQ(m.left, 40);
  EXPECT_EQ(m.right, 80);
  EXPECT_EQ(m.textX, 40);
  EXPECT_EQ(m.textY, 340);
  EXPECT_EQ(std::string(m.tag), "LEAVE_00");
  EXPECT_EQ(std::string(h.e.text.PageLines[1]), "Look around\r\n") << "the entries are the page's lines";
  EXPECT_EQ(h.e.script.ActiveTimer, 0);
  // Boxes share their edge rows: the upper entry wins there.
  Move(h, 25, 312);  // hot spot (40, 320): entry 0's bottom and entry 1's top
  EXPECT_EQ(h.e.script.MenuHover, 0);
}

TEST(ListMenu, TheCounterLabelsAnswerEachVisitAndTheLastOneKeepsAnswering) {
  Harness h;
  ScriptOf(h, ListMenuScript({"FlgShift( 1 )"}, "0", {"ASK___10", "ASK___11"}));
  UntilMenu(h);
  struct Visit {
    const char* line;
    int32_t counter;
  };
  // flags[10 + 20 + 0] counts the first entry's visits.
  const Visit kVisits[] = {{"at ASK___10\r\n", 1}, {"at ASK___11\r\n", 2}, {"at ASK___11\r\n", 2}};
  for (const Visit& v : kVisits) {
    h.Click(25, 300);
    EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
    EXPECT_EQ(h.e.flag.flags[30], v.counter) << v.line;
    EXPECT_EQ(h.e.choice.MeshMenuActive, 0);
    EXPECT_EQ(h.e.text.TextFlg, 0) << "the window is cleared";
    EXPECT_EQ(std::string(h.e.text.PageLines[0]), "Ask\r\n") << "the choice is the page's first line";
    EXPECT_EQ(NextLine(h), v.line);
    // Back to the menu, as a script's loop would.
    ASSERT_TRUE(ScriptSeek(h.e, 0));
    RunUntilMenu(h);
  }
  EXPECT_EQ(h.e.flag.flags[10], 0) << "the group of FlgShift( 1 ) starts at 20";
}

TEST(ListMenu, TheNoCountDigitAlwaysTakesTheSameLabel) {
  Harness h;
  ScriptOf(h, ListMenuScript({}, "1", {"LOOK__20", "LOOK__21"}));
  h.Start();
  for (int visit = 0; visit < 2; ++visit) {
    RunUntilMenu(h);
    EXPECT_EQ(h.e.choice.MeshNoCount, 1);
    h.Click(25, 320);
    EXPECT_EQ(h.e.flag.flags[11], 0) << "the counter stays";
    EXPECT_EQ(h.e.choice.MeshNoCount, 0) << "and the digit is forgotten after the choice";
    EXPECT_EQ(NextLine(h), "at LOOK__20\r\n");
    ASSERT_TRUE(ScriptSeek(h.e, 0));
  }
}

TEST(ListMenu, NoLabelUnderEitherCountLeavesTheMenuUpAsItWas) {
  Harness h;
  ScriptOf(h, ListMenuScript({"SetFlag( 12 )"}, "0", {}));
  UntilMenu(h);
  h.Click(25, 340);
  EXPECT_EQ(h.e.choice.MenuCount, 3) << "the menu waits for another choice";
  EXPECT_EQ(h.e.core.EngineMode, mode::kListMenu);
  EXPECT_EQ(h.e.flag.flags[12], 1) << "the counter is put back";
  EXPECT_EQ(std::string(h.e.script.menutbl[2].tag), "LEAVE_00") << "and the tag";
  EXPECT_EQ(h.e.script.ActiveTimer, 0);
  EXPECT_EQ(h.e.cursor.CursorShown, 1);
  EXPECT_EQ(h.Count("LabelNotFound"), 2) << "both counts were tried";
}

TEST(ListMenu, ACounterPastTheFlagsEndsTheProgramWithTheFlagsError) {
  Harness h;
  ScriptOf(h, ListMenuScript({"FlgShift( 4 )"}, "0", {"ASK___10"}));
  UntilMenu(h);
  h.Click(25, 300);
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"配列flagsの添え字が最大値を越えました\"");
  EXPECT_EQ(JsonField(boxes[0], "caption"), "\"Error!\"");
  EXPECT_EQ(JsonField(boxes[0], "icon"), "\"stop\"");
  EXPECT_FALSE(h.platform.WindowAlive());
}

TEST(ListMenu, LongListsKeepFiveEntries) {
  Harness h;
  std::vector<std::string> lines = {"MeshMenu( 40,300,0,0,0,0,0)"};
  for (int i = 0; i < 7; ++i) lines.push_back(Item("E" + std::to_string(i) + "_____0", "entry " + std::to_string(i)));
  lines.push_back("}");
  lines.push_back("after");
  ScriptOf(h, lines);
  UntilMenu(h);
  EXPECT_EQ(h.e.choice.MenuCount, 5);
  EXPECT_EQ(h.e.text.PageLineCount, 5);
  EXPECT_EQ(h.e.script.menutbl[5].tag[0], '\0');
  EXPECT_EQ(NextLine(h), "after\r\n");
}

TEST(ListMenu, TheDebugOverlayShowsTheTagOnBlack) {
  Harness h;
  ScriptOf(h, ListMenuScript({"g_boxfill( 0 , 0 , 639 , 479 , FFFFFF )"}, "0", {"ASK___10"}));
  UntilMenu(h);
  h.e.core.DebugMode = 1;
  h.Click(25, 300);
  const Surface& w = h.platform.WindowSurface();
  // "menutbl[0].tag = ASK___10" at (14, 385) on a black box; the window's
  // clearing then puts back what it covered from x 96 on.
  EXPECT_GT(CountColour(w, 14, 385, 80, 16, 0), 80 * 16 / 2) << "the text stands on black in the window";
  EXPECT_GT(CountColour(w, 14, 385, 80, 16, 0xFFFFFF), 30) << "in white";
  EXPECT_LT(CountColour(h.e.graphics.hbmp, 14, 385, 80, 16, 0), 80 * 16 / 4)
      << "the back buffer gets the text without its box";
}

// ---- the pop-up menu over a waiting menu

TEST(WaitingMenu, ThePopUpOpenedAndClosedLeavesTheScriptStopped) {
  struct Case {
    const char* what;
    bool list;                       // MeshMenu, else menu
    std::optional<uint32_t> choice;  // the pop-up's command, or none
  };
  const Case kCases[] = {
      {"picture menu, pop-up left by a click", false, std::nullopt},
      {"picture menu, music off", false, cmd::kMusicOff},
      {"picture menu, message wait off", false, cmd::kWaitOff},
      {"list menu, pop-up left by a click", true, std::nullopt},
      {"list menu, music on", true, cmd::kMusicOn},
  };
  for (const Case& c : kCases) {
    Harness h;
    if (c.list) {
      ScriptOf(h, ListMenuScript({}, "0", {"ASK___10"}));
    } else {
      ScriptOf(h,
               {"SetMode( PLAY )", kMenuLine, Entry(100, 100, 200, 131, "LEFT____", "left"), "}", ":LEFT____", "left"});
    }
    UntilMenu(h);
    int32_t mode_before = h.e.core.EngineMode;
    h.platform.QueueChoice(c.choice);
    h.RightClick(500, 100);
    if (!c.choice) {
      EXPECT_EQ(h.e.core.EngineMode, mode::kPopup) << c.what;
      h.Click(600, 20);  // leaves the pop-up's mode; nothing is chosen
    }
    EXPECT_EQ(h.e.core.EngineMode, mode_before) << c.what;
    EXPECT_EQ(h.e.script.ActiveTimer, 0) << c.what << ": the script must not run past the choice";
    int steps = h.step_ticks;
    h.Run(1000);
    EXPECT_NE(h.e.choice.MenuCount, 0) << c.what;
    EXPECT_EQ(h.step_ticks, steps) << c.what;
    // The choice itself still works.
    h.Click(c.list ? 25 : 100, c.list ? 300 : 100);
    EXPECT_EQ(h.e.choice.MenuCount, 0) << c.what;
    EXPECT_EQ(h.e.script.ActiveTimer, 1) << c.what;
  }
}

TEST(WaitingMenu, EnterTakesTheEntryUnderThePointer) {
  Harness h;
  ScriptOf(h, {"SetMode( PLAY )", kMenuLine, Entry(100, 100, 200, 131, "LEFT____", "left"), "}", ":LEFT____", "left"});
  UntilMenu(h);
  Move(h, 100, 100);
  h.Key(vk::kReturn);
  EXPECT_EQ(h.e.choice.MenuCount, 0);
  EXPECT_EQ(NextLine(h), "left\r\n");
}

TEST(WaitingMenu, ALoadEndsItCompletely) {
  Harness h;
  ScriptOf(h, ListMenuScript({}, "0", {"ASK___10"}));
  UntilMenu(h);
  Move(h, 25, 300);
  EXPECT_EQ(h.e.choice.MenuLit, 0);
  EndChoiceMenus(h.e);
  EXPECT_EQ(h.e.choice.MenuCount, 0);
  EXPECT_EQ(h.e.choice.MenuLit, -1);
  EXPECT_EQ(h.e.choice.MeshMenuActive, 0);
  EXPECT_EQ(h.e.script.MenuHover, -1);
  EXPECT_EQ(h.e.cursor.CursorShown, 0);
  EXPECT_FALSE(h.platform.TimerRunning(timer::kPointer)) << "the pointer's animation stops";
}

TEST(WaitingMenu, TheStateDumpShowsTheMenuAndThePointer) {
  Harness h;
  ScriptOf(h, {"SetMode( PLAY )", kMenuLine, Entry(100, 100, 200, 131, "LEFT____", "左へ"), "}"});
  UntilMenu(h);
  Move(h, 100, 100);
  std::string state = DumpState(h.e);
  for (const char* part :
       {"\"MenuCount\":1,\"MenuLit\":0,\"MeshMenuActive\":0,\"MeshNoCount\":0,\"ReplayLimit\":0",
        "\"HighlightColor\":255,\"HighlightShadow\":0,\"NormalColor\":16711680,\"NormalShadow\":0",
        "\"menutbl\":[{\"box\":[100,100,200,131],\"textPos\":[130,108],\"text\":\"左へ\\r\",\"tag\":\"LEFT____\"},",
        "{\"box\":[0,0,0,0],\"textPos\":[0,0],\"text\":\"\",\"tag\":\"\"}]", "\"CursorShown\":1,\"CursorKind\":0",
        "\"MouseTimer\":10"}) {
    EXPECT_NE(state.find(part), std::string::npos) << part << "\n" << state;
  }
}

}  // namespace
}  // namespace quillo
