// The name input: the kana grid's hits, blank cells, delete and end, the
// default name, five characters and the mark, the substitution table with
// its chaining and the special mode, the keyboard and the redraw rules.

#include "screens/name_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/x256.h"
#include "platform/message.h"
#include "resources/menu.h"
#include "resources/texts.h"
#include "shell/state_dump.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;
using test::Sjis;

// This is also the distance from one entered character to the next, so position i starts at x 255
// + 24 * i. The width that goes into BarPicture and the offsets in the tests have to stay in step.
constexpr int kBarWidth = 24;
constexpr uint32_t kWhite = 0xFFFFFF;
// The grid picture cannot hold this colour: its green is always 255 minus its red, and 0x34 is not
// 255 - 0x12. A redraw would therefore visibly replace it.
constexpr uint32_t kSentinel = 0x123456;  // put into the back buffer to see whether a redraw happens

// A 640 x 480 screen in which every pixel differs from its neighbours, so a
// copied cell can be told from any other.
std::string GridPicture() {
  // Red is i and green is 255 - i, so no entry is pure white or black. White on the kana screen
  // can then only come from the mark, and black only from clearing the screen.
  std::vector<uint8_t> palette;
  for (int i = 0; i < 256; ++i) {
    palette.push_back(static_cast<uint8_t>(i));
    palette.push_back(static_cast<uint8_t>(255 - i));
    palette.push_back(static_cast<uint8_t>(i * 7));
  }
  std::vector<uint8_t> pixels(640 * 480);
  for (int y = 0; y < 480; ++y) {
    // The sum wraps at 256: (45, 100) gives 135 + 1700 = 1835, stored as index 43. One pixel to
    // the right adds 3 and one down adds 17, so a copy that is off by a single pixel does not
    // match.
    for (int x = 0; x < 640; ++x) pixels[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(x * 3 + y * 17);
  }
  std::vector<uint8_t> file = EncodeX256(640, 480, palette, pixels, false);
  return std::string(file.begin(), file.end());
}

// The mark: a white bar 24 x 4.
std::string BarPicture() {
  // All 96 pixels use index 1, the second colour of the palette, which is white.
  std::vector<uint8_t> file = EncodeX256(kBarWidth, 4, {0, 0, 0, 255, 255, 255}, std::vector<uint8_t>(24 * 4, 1), true);
  return std::string(file.begin(), file.end());
}

// A script that asks for the name and then shows it in a page.
void OpenNameScreen(Harness& h, std::vector<std::string> before = {}) {
  h.files.Put("moji.bmp", GridPicture());
  h.files.Put("ber.bmp", BarPicture());
  std::string text;
  before.push_back("DrawSw( 0 )");
  // The literals here are UTF-8 while the script file is Shift-JIS, so each line is converted
  // before it is stored.
  for (const std::string& l : before) text += Sjis(l) + "\r\n";
  text += Sjis("InputName\r\n＠＠＠さん、こんにちは。\r\n\r\nWaitClick\r\nWaitClick\r\n");
  h.files.Put("quill.plt", text);
  h.Start();
  // By now `before` includes the DrawSw line, so its size plus one for InputName is the number of
  // steps: 2 when the caller passes nothing.
  h.Steps(static_cast<int>(before.size()) + 1);
}

uint32_t Back(Harness& h, int x, int y) { return h.e.graphics.hbmp.row(y)[x]; }
uint32_t Grid(Harness& h, int x, int y) { return h.e.graphics.hbmpBak[10].row(y)[x]; }
// Building the string from the field stops at the first NUL, so bytes after the name do not show
// here. A test that cares about the whole field has to walk it itself.
std::string Name(Harness& h) { return std::string(h.e.text.HeroName); }

// The middle of the cell that holds one Shift-JIS character.
Point CellOf(std::string_view sjis) {
  for (int b = 1; b <= kKanaBlocks; ++b) {
    for (int r = 0; r < kKanaRows; ++r) {
      for (int c = 0; c < kKanaColumns; ++c) {
        if (KanaCell(b, c, r) == sjis) {
          return {KanaBlockAt(b).left + kCellWidth * c + 12, KanaBlockAt(b).top + kCellHeight * r + 12};
        }
      }
    }
  }
  // A character without a cell marks the test as failed but does not stop it; the caller then
  // clicks at a default Point.
  ADD_FAILURE() << "not in the grid";
  return {};
}

// Clicks the characters of a name (UTF-8), one by one.
void Type(Harness& h, std::string_view utf8) {
  std::string sjis = Sjis(utf8);
  // Each kana takes two bytes in Shift-JIS, hence the step of 2. Writing the bound as i + 1 keeps
  // an empty name from clicking at all, where size() - 1 would wrap around.
  for (size_t i = 0; i + 1 < sjis.size(); i += 2) {
    Point p = CellOf(sjis.substr(i, 2));
    h.Click(p.x, p.y);
  }
}
// Both buttons lie below the grid, whose last pixel row is 373, so these clicks cannot hit a cell.
void ClickDelete(Harness& h) { h.Click(75, 420); }
void ClickEnd(Harness& h) { h.Click(555, 420); }

// The cell copied for entered character i: 25 x 26 pixels of the grid
// picture, of which the next character's copy covers the last column.
bool CellCopied(Harness& h, int i, int left, int top) {
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 24; ++x) {
      if (Back(h, 255 + kBarWidth * i + x, 43 + y) != Grid(h, left + x, top + y)) return false;
    }
  }
  return true;
}

TEST(NameInput, TheGridHoldsItsTableByteForByte) {
  struct Block {
    int left, top;
    // Each row holds five cells, written in UTF-8.
    const char* rows[5];  // "_" a blank cell
  };
  const Block kTable[8] = {
      {45, 100, {"あいうえお", "なにぬねの", "らりるれろ", "がぎぐげご", "ぱぴぷぺぽ"}},
      {185, 100, {"かきくけこ", "はひふへほ", "わゐ_ゑを", "ざじずぜぞ", "ぁぃぅぇぉ"}},
      {328, 100, {"さしすせそ", "まみむめも", "ん____", "だぢづでど", "ゃ_ゅ_ょ"}},
      {468, 100, {"たちつてと", "や_ゆ_よ", "_____", "ばびぶべぼ", "っ____"}},
      {45, 249, {"アイウエオ", "ナニヌネノ", "ラリルレロ", "ガギグゲゴ", "パピプペポ"}},
      {185, 249, {"カキクケコ", "ハヒフヘホ", "ワヰ_ヱヲ", "ザジズゼゾ", "ァィゥェォ"}},
      {328, 249, {"サシスセソ", "マミムメモ", "ン_ヴ__", "ダヂヅデド", "ャ_ュ_ョ"}},
      {468, 249, {"タチツテト", "ヤ_ユ_ヨ", "_____", "バビブベボ", "ッ____"}},
  };
  for (int b = 1; b <= 8; ++b) {
    // Blocks are numbered from 1 and the table from 0. Blocks 1 to 4 are the hiragana along the
    // top, 5 to 8 the katakana below them.
    const Block& want = kTable[b - 1];
    EXPECT_EQ(KanaBlockAt(b).left, want.left);
    EXPECT_EQ(KanaBlockAt(b).top, want.top);
    for (int r = 0; r < 5; ++r) {
      std::string row;
      // Going byte by byte is fine here: the bytes of a multi-byte UTF-8 character all have their
      // high bit set, so none of them can be mistaken for the underscore.
      for (char c : std::string(want.rows[r])) row += c == '_' ? std::string("　") : std::string(1, c);
      std::string sjis = Sjis(row);
      // Five characters of two bytes each. The check has to stop the test, since the loop below
      // cuts pieces as far as byte 9.
      ASSERT_EQ(sjis.size(), 10u);
      for (int c = 0; c < 5; ++c) EXPECT_EQ(KanaCell(b, c, r), sjis.substr(2 * c, 2)) << b << " " << r << " " << c;
    }
  }
  // 0x81 0x40 is the full-width space in Shift-JIS, the same value a blank cell inside the grid
  // has. Block 0 lies before the first block and column 5 just past the last column.
  EXPECT_EQ(KanaCell(0, 0, 0), "\x81\x40") << "outside the grid: a blank";
  EXPECT_EQ(KanaCell(1, 5, 0), "\x81\x40");
}

TEST(NameInput, OpensTheKanaScreenAndStopsTheScript) {
  Harness h;
  h.e.text.HeroName[20] = 'x';  // a byte past the name: the whole field is cleared
  OpenNameScreen(h);
  EXPECT_EQ(h.e.core.EngineMode, mode::kNameInput);
  EXPECT_EQ(h.e.script.ActiveTimer, 0);
  for (char c : h.e.text.HeroName) EXPECT_EQ(c, '\0');
  EXPECT_EQ(h.e.graphics.hbmpBak[10].width, 640);
  EXPECT_EQ(h.e.graphics.hbmpBak[11].width, kBarWidth);
  EXPECT_TRUE(h.e.graphics.hGPal) << "the kana screen's colours become the palette";
  // The picture is shown at the same coordinates it has in its own buffer; (300, 300) is well away
  // from the name area.
  EXPECT_EQ(Back(h, 300, 300), Grid(h, 300, 300));
  EXPECT_EQ(Back(h, 255, 68), kWhite) << "the mark under the first position";
  EXPECT_EQ(h.platform.WindowSurface().row(300)[300], Grid(h, 300, 300)) << "the whole window was repainted";
  auto save1 = h.Calls("EnableMenuItem");
  // The last call counts: item 40005 is off while the name is being entered, and ending the input
  // turns it on again.
  EXPECT_NE(save1.back().find("\"id\":40005,\"enabled\":false"), std::string::npos);
}

TEST(NameInput, GridHitsAndMisses) {
  struct Case {
    int x, y;
    const char* entered;  // UTF-8; empty: nothing
  };
  // Cells are 24 x 25 and a block covers 120 x 125 pixels, its far edge excluded: x 45 to 164 hits
  // block 1 and 165 misses. (376, 299) gives column (376 - 328) / 24 = 2 and row (299 - 249) / 25
  // = 2 of block 7, which is ヴ. The pairs around each edge pin these limits.
  const Case kCases[] = {
      {45, 100, "あ"},  {69, 100, "い"},  {164, 224, "ぽ"}, {165, 150, ""},   {44, 100, ""},    {45, 99, ""},
      {45, 225, ""},    {45, 248, ""},    {45, 249, "ア"},  {164, 373, "ポ"}, {45, 374, ""},    {185, 100, "か"},
      {184, 100, ""},   {304, 224, "ぉ"}, {305, 224, ""},   {327, 100, ""},   {328, 100, "さ"}, {447, 224, "ょ"},
      {448, 100, ""},   {467, 100, ""},   {468, 100, "た"}, {587, 124, "と"}, {588, 100, ""},   {468, 348, "バ"},
      {376, 299, "ヴ"}, {468, 373, "ッ"}, {587, 373, ""},   {281, 150, "を"}, {0, 0, ""},       {639, 479, ""},
  };
  for (const Case& c : kCases) {
    // A fresh screen for each click keeps the expected count at 0 or 1.
    Harness h;
    OpenNameScreen(h);
    h.Click(c.x, c.y);
    std::string want = Sjis(c.entered);
    EXPECT_EQ(Name(h), want) << c.x << "," << c.y;
    EXPECT_EQ(h.e.nameInput.enteredCount, want.empty() ? 0 : 1) << c.x << "," << c.y;
    EXPECT_EQ(h.e.core.EngineMode, mode::kNameInput);
  }
}

TEST(NameInput, AnEnteredCharacterIsCopiedWithItsCellAndTheMarkMovesOn) {
  Harness h;
  OpenNameScreen(h);
  h.Click(164, 224);  // ぽ: block 1, column 4, row 4
  // A cell remembers where in the grid the character came from, which is what lets the screen copy
  // its picture again on a redraw.
  const NameCell& c = h.e.nameInput.cells[0];
  EXPECT_EQ(c.block, 1);
  EXPECT_EQ(c.column, 4);
  EXPECT_EQ(c.row, 4);
  EXPECT_TRUE(CellCopied(h, 0, 45 + 96, 100 + 100));
  // The copied cell ends at y 68, so y 70 is below it and shows the mark alone.
  EXPECT_EQ(Back(h, 255 + kBarWidth + 5, 70), kWhite) << "the mark under the second position";
  EXPECT_NE(Back(h, 255 + 5, 70), kWhite) << "and no more under the first";
  EXPECT_EQ(h.platform.WindowSurface().row(50)[260], Back(h, 260, 50)) << "the window was repainted";
}

TEST(NameInput, BlankCellsAndAnEmptyDeleteChangeNothingAndDoNotRedraw) {
  // The four points fall on an empty row in block 4, the gap in わゐ_ゑを, the gap after ゃ, and the
  // last cell of block 8 at its very last pixel.
  const Point kBlankCells[] = {
      {468 + 12, 100 + 50 + 12}, {185 + 48 + 3, 100 + 50 + 3}, {328 + 24, 100 + 100}, {468 + 119, 249 + 124}};
  for (const Point& p : kBlankCells) {
    Harness h;
    OpenNameScreen(h);
    // Nothing is drawn at the corner except by a redraw of the whole screen, so a surviving
    // sentinel means that no redraw took place.
    h.e.graphics.hbmp.row(0)[0] = kSentinel;
    h.Click(p.x, p.y);
    EXPECT_EQ(Name(h), "") << p.x << "," << p.y;
    EXPECT_EQ(h.e.nameInput.enteredCount, 0);
    EXPECT_EQ(Back(h, 0, 0), kSentinel) << "no redraw";
    ClickDelete(h);
    EXPECT_EQ(h.e.nameInput.enteredCount, 0);
    EXPECT_EQ(Back(h, 0, 0), kSentinel) << "delete at 0: no redraw";
  }
}

TEST(NameInput, DeleteTakesBackTheLastCharacter) {
  Harness h;
  OpenNameScreen(h);
  Type(h, "あいう");
  ClickDelete(h);
  EXPECT_EQ(Name(h), Sjis("あい"));
  EXPECT_EQ(h.e.nameInput.enteredCount, 2);
  // Blocks count from 1, so block 0 marks an unused cell.
  EXPECT_EQ(h.e.nameInput.cells[2].block, 0);
  EXPECT_EQ(Back(h, 255 + 2 * kBarWidth + 5, 70), kWhite) << "the mark back under the third position";
  EXPECT_TRUE(CellCopied(h, 1, 45 + 24, 100));
  ClickDelete(h);
  ClickDelete(h);
  EXPECT_EQ(Name(h), "");
  // Typing again after the name was emptied shows that the count and the text went back to the
  // start together.
  Type(h, "お");
  EXPECT_EQ(Name(h), Sjis("お"));
}

TEST(NameInput, FiveCharactersAtMostAndTheMarkAfterTheFifth) {
  Harness h;
  OpenNameScreen(h);
  Type(h, "アイウエオ");
  EXPECT_EQ(h.e.nameInput.enteredCount, 5);
  // Set after the fifth character, whose own redraw would have wiped it out.
  h.e.graphics.hbmp.row(0)[0] = kSentinel;
  Type(h, "カ");
  EXPECT_EQ(Name(h), Sjis("アイウエオ")) << "a sixth character is refused";
  EXPECT_EQ(Back(h, 0, 0), kSentinel) << "silently: nothing is redrawn";
  EXPECT_EQ(Back(h, 255 + 5 * kBarWidth + 5, 70), kWhite) << "the mark at 255 + 5 w";
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(CellCopied(h, i, 45 + 24 * i, 249)) << i;
}

TEST(NameInput, EndingWithNoCharacterGivesTheDefaultName) {
  Harness h;
  OpenNameScreen(h);
  ClickEnd(h);
  EXPECT_EQ(Name(h), Sjis("暁"));
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
  // Timer 1 drives the script; it was 0 while the screen was open, so the script is running again.
  EXPECT_EQ(h.e.script.ActiveTimer, 1);
  EXPECT_EQ(h.Count("MessageBox"), 0);
  // The default name goes through without switching on the special mode, which would have set the
  // end flags.
  EXPECT_EQ(h.e.flag.EndFlags[0], 0);
}

TEST(NameInput, TheEndButtonTurnsTheScreenBlackAndTheScriptShowsTheName) {
  Harness h;
  OpenNameScreen(h);
  Type(h, "あい");
  ClickEnd(h);
  // (260, 50) lies inside the first entered character, so a name area drawn after the clearing
  // would leave a grid colour here.
  EXPECT_EQ(Back(h, 260, 50), 0u) << "the name area is not drawn again: the screen is black";
  EXPECT_EQ(Back(h, 639, 479), 0u);
  EXPECT_EQ(h.platform.WindowSurface().row(479)[639], 0u);
  EXPECT_NE(h.Calls("EnableMenuItem").back().find("\"id\":40005,\"enabled\":true"), std::string::npos);
  h.Steps(1);
  ASSERT_EQ(h.Pages().size(), 1u);
  EXPECT_EQ(h.Pages()[0], "あいさん、こんにちは。");
}

TEST(NameInput, TheSubstitutionTableChainsAndItsSeventhRowIsTheSpecialMode) {
  struct Case {
    const char* typed;
    const char* name;
    bool special;
  };
  // A row's result is compared with the rows after it: アカツキ becomes あかつき by row 1, and that
  // becomes 暁 by row 2. Reordering the rows would break such chains. ヒラケゴマ reaches the special row
  // the same way.
  const Case kCases[] = {
      {"アカツキ", "暁", false},                               // row 1, then row 2
      {"あかつき", "暁", false},                               // row 2
      {"おばけ", "幽霊", false},                               // row 3, then row 4
      {"ゆうれい", "幽霊", false},                             // row 4
      {"くいろ", "クイロ", false},                             // row 5
      {"ヒラケゴマ", "ひらけごま", true},                      // row 6, then the special row
      {"ひらけごま", "ひらけごま", true},                      // the special row leaves the name as it is
      {"ななし", "名無し", false},                             // row 8
      {"あかつ", "あかつ", false},                             // the whole name is compared
      {"あかつきあ", "あかつきあ", false}, {"", "暁", false},  // the default, which no row names
  };
  for (const Case& c : kCases) {
    Harness h;
    OpenNameScreen(h);
    Type(h, c.typed);
    ClickEnd(h);
    EXPECT_EQ(Name(h), Sjis(c.name)) << c.typed;
    EXPECT_EQ(h.Count("MessageBox"), c.special ? 1 : 0) << c.typed;
    // 0x0101 sets both bytes of the 16-bit flag to 1, which is what the configuration test later
    // finds byte by byte in the file.
    uint16_t want = c.special ? 0x0101 : 0;
    for (int s = 0; s < 5; ++s) EXPECT_EQ(h.e.flag.EndFlags[s], want) << c.typed;
    EXPECT_EQ(h.e.flag.LookFlags[0][0], want);
    // The first and the last look flag stand for the whole table of 5 x 80.
    EXPECT_EQ(h.e.flag.LookFlags[4][79], want);
  }
}

TEST(NameInput, TheSpecialModeSaysSoAndTheConfigurationKeepsIt) {
  Harness h;
  OpenNameScreen(h);
  Type(h, "ひらけごま");
  ClickEnd(h);
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"スペシャルモード起動！！\"");
  EXPECT_EQ(JsonField(boxes[0], "caption"), "\"Ｑｕｉｌｌｏ　Ｖｅｒ１．０\"");
  EXPECT_EQ(JsonField(boxes[0], "buttons"), "\"ok\"");
  EXPECT_EQ(JsonField(boxes[0], "icon"), "\"none\"");
  // Closing the program is what writes the configuration, so the file is read only after this.
  h.Input(MsgKind::Close);
  std::optional<std::string> config = h.files.Get("config.qlx");
  ASSERT_TRUE(config.has_value());
  ASSERT_EQ(config->size(), 818u);
  // Five end flags and 5 x 80 look flags of two bytes each make 810 bytes. The 8 bytes behind them
  // are not compared.
  for (size_t i = 0; i < 810; ++i) ASSERT_EQ((*config)[i], '\x01') << "byte " << i;
}

TEST(NameInput, EnterClicksAtThePointerWhichTheArrowKeysMove) {
  Harness h;
  OpenNameScreen(h);
  // The top left pixel of あ's cell, so the key presses below can be counted exactly.
  h.platform.SetPointerPos(45, 100);
  h.Key(vk::kReturn);
  EXPECT_EQ(Name(h), Sjis("あ"));
  h.Key(vk::kRight);  // 8 pixels: still あ's cell ... and then い's
  h.Key(vk::kRight);
  h.Key(vk::kRight);
  // 45 + 3 * 8 = 69, the first pixel column of the second cell.
  EXPECT_EQ(h.platform.PointerPos().x, 69);
  h.Key(vk::kReturn);
  EXPECT_EQ(Name(h), Sjis("あい"));
  // Four presses of 8 pixels lead to y 132, in the second row. Three would stop at 124, the last
  // pixel row of the first.
  h.Key(vk::kDown);
  h.Key(vk::kDown);
  h.Key(vk::kDown);
  h.Key(vk::kDown);
  h.Key(vk::kReturn);
  EXPECT_EQ(Name(h), Sjis("あいに")) << "one row down";
}

TEST(NameInput, BackspaceEscAndTheRightButtonTakeBackTheLastCharacterAsDeleteDoes) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> press;
  };
  const Case kCases[] = {
      {"the delete button", [](Harness& h) { ClickDelete(h); }},
      {"Backspace", [](Harness& h) { h.Key(vk::kBack); }},
      {"Esc", [](Harness& h) { h.Key(vk::kEscape); }},
      {"the right button", [](Harness& h) { h.RightClick(300, 300); }},
  };
  for (const Case& c : kCases) {
    Harness h;
    OpenNameScreen(h);
    Type(h, "あいう");
    c.press(h);
    EXPECT_EQ(Name(h), Sjis("あい")) << c.what;
    EXPECT_EQ(h.e.nameInput.enteredCount, 2) << c.what;
    EXPECT_EQ(Back(h, 255 + 2 * kBarWidth + 5, 70), kWhite) << c.what << ": the mark back under the third position";
    // The right button normally opens the popup menu; here it has to delete instead.
    EXPECT_EQ(h.Count("PopupMenu"), 0) << c.what;
    EXPECT_EQ(h.e.core.EngineMode, mode::kNameInput) << c.what << ": the name input stays";
    // Two characters are left, so the third press from here meets an empty name.
    c.press(h);
    c.press(h);
    c.press(h);  // with nothing left: nothing happens
    EXPECT_EQ(Name(h), "") << c.what;
    EXPECT_EQ(h.e.nameInput.enteredCount, 0) << c.what;
    Type(h, "お");
    EXPECT_EQ(Name(h), Sjis("お")) << c.what;
  }
}

TEST(NameInput, BackspaceOutsideTheNameInputIsAKeyLikeAnyOther) {
  Harness h;
  h.Script("quill.plt", {"SetMode( PLAY )", "page", "", "WaitClick", "WaitClick"});
  h.Start();
  h.Steps(10);
  h.Key(vk::kBack);
  // Backspace neither ends the wait nor deletes anything once the name input is not the current
  // mode.
  EXPECT_EQ(h.e.core.ClickWaiting, 1) << "the page still waits for its click";
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
}

TEST(NameInput, PlayingScenariosLookForTheScreenInTheirFolder) {
  Harness h;
  // The pictures exist only in this folder, so looking for them in the main folder would end in an
  // error message.
  h.files.Put("trap\\moji.bmp", GridPicture());
  h.files.Put("trap\\ber.bmp", BarPicture());
  h.files.Put("quill.plt", test::ScriptText({"SetMode( PLAY )", "Custumup(0)", "InputName", "WaitClick"}));
  h.Start();
  h.Steps(3);
  EXPECT_EQ(h.e.core.EngineMode, mode::kNameInput);
  EXPECT_EQ(h.Count("MessageBox"), 0);
  EXPECT_EQ(h.e.graphics.hbmpBak[10].width, 640);
}

TEST(NameInput, AMissingScreenPictureClosesTheProgram) {
  Harness h;
  h.files.Put("quill.plt", test::ScriptText({"InputName", "WaitClick"}));
  h.Start();
  h.Steps(1);
  // At least one box, because only the first is checked here; whatever follows it is left open.
  ASSERT_GE(h.Count("MessageBox"), 1);
  EXPECT_EQ(JsonField(h.Calls("MessageBox")[0], "text"), "\"ファイル「moji.bmp」がオープンできません。\"");
  EXPECT_FALSE(h.platform.WindowAlive());
}

TEST(NameInput, TheStateDumpShowsTheCountAndTheCells) {
  Harness h;
  OpenNameScreen(h);
  Type(h, "いヴ");
  std::string state = DumpState(h.e);
  // Each cell is written as block, column, row: い is block 1, column 1, row 0 and ヴ is block 7,
  // column 2, row 2. Unused cells are zeros.
  EXPECT_NE(state.find("\"NameCount\":2,\"NameCells\":[[1,1,0],[7,2,2],[0,0,0],[0,0,0],[0,0,0]]"), std::string::npos)
      << state;
  EXPECT_NE(state.find("\"HeroName\":\"いヴ\""), std::string::npos);
}

}  // namespace
}  // namespace quillo
