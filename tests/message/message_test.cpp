// The message window and the text display.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "graphics/surface_ops.h"
#include "message/message_window.h"
#include "message/text_display.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// Runs `lines` as a scenario of ScenarioNo 0 in PLAY mode, with DrawSw 0.
void Play(Harness& h, std::vector<std::string> lines, int steps) {
  // The scenario text is complete before Start, with each line turned to Shift-JIS and ended by CR
  // LF, and a closing "end" added.
  std::string text;
  for (std::string l : std::vector<std::string>{"SetMode( PLAY )", "DrawSw( 0 )"}) text += l + "\r\n";
  for (const std::string& l : lines) text += test::Sjis(l) + "\r\n";
  text += "end\r\n";
  h.files.Put("quill.plt", text);
  h.Start();
  // The two leading commands take a step each, so `steps` counts only the steps of `lines`. A
  // whole page, from its first text line to the blank line that ends it, is one step: {"ABC", ""}
  // needs 1, and a window command before it makes that 2.
  h.Steps(2 + steps);
}

// Whether the 16 x 16 cell at (x, y) of the window holds text in `colour`.
bool CellLit(Harness& h, int x, int y, uint32_t colour = 0xFFFFFF) {
  // One pixel of exactly this colour is enough, so the answer means something only where the
  // background has another colour. Nothing is clipped here: the whole cell must lie on the
  // surface.
  const Surface& w = h.platform.WindowSurface();
  for (int yy = y; yy < y + 16; ++yy) {
    for (int xx = x; xx < x + 16; ++xx) {
      if (w.row(yy)[xx] == colour) return true;
    }
  }
  return false;
}

// Counts the lit cells on one row only, the first at x0 and each next one `step` pixels to the
// right. `step` is the distance from cell to cell, gap included, so it is 16 for the plain page
// and would be 18 with a gap of 2.
int LitCells(Harness& h, int x0, int y, int step, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += CellLit(h, x0 + i * step, y);
  return n;
}

// Without a window command the page starts at (0, 0) with cells 16 pixels apart, so the ten
// characters fill x 0 to 159. The single step draws the page and stops before WaitClick.
TEST(Page, CellsDelayAndTheStoredLine) {
  Harness h;
  Play(h, {"あいうえおかきくけこ", "", "WaitClick"}, 1);
  EXPECT_EQ(h.e.core.AutoDelay, 440) << "20 bytes and CR LF, 20 ms each";
  EXPECT_EQ(LitCells(h, 0, 0, 16, 10), 10);
  EXPECT_FALSE(CellLit(h, 160, 0)) << "nothing after the tenth cell";
  EXPECT_EQ(h.e.text.PageLineCount, 1);
  // The stored line keeps its CR LF, and those two bytes are also part of the delay: (20 + 2) * 20
  // = 440.
  EXPECT_EQ(std::string(h.e.text.PageLines[0]), test::Sjis("あいうえおかきくけこ") + "\r\n");
  EXPECT_EQ(h.e.text.WindowShown, 1);
  EXPECT_EQ(h.e.text.TextFlg, 0) << "plain mode";
}

// Three bytes make two cells, "AB" and "C", and the second still starts a full 16 pixels along.
// The delay goes by bytes and not by cells: (3 + 2) * 20 = 100.
TEST(Page, AnOddLastByteIsACellOfItsOwn) {
  Harness h;
  Play(h, {"ABC", ""}, 1);
  EXPECT_TRUE(CellLit(h, 0, 0));   // "AB"
  EXPECT_TRUE(CellLit(h, 16, 0));  // "C"
  EXPECT_FALSE(CellLit(h, 32, 0));
  EXPECT_EQ(h.e.core.AutoDelay, 100);
}

// The cells a line is drawn in, as the page, its redraw and the text speed
// cut it.
std::vector<std::string> CellsOf(std::string_view line) {
  // Each index must equal the number of cells gathered so far, which proves that the cells are
  // numbered from 0 without gaps or repeats. The views are copied into strings, so the result may
  // outlive `line`.
  std::vector<std::string> cells;
  ForEachTextCell(line, [&](std::string_view cell, size_t index) {
    EXPECT_EQ(index, cells.size());
    cells.emplace_back(cell);
  });
  return cells;
}

// A cell is one double-byte character or up to two one-byte characters. Cutting blindly at every
// second byte would fail on "Debian " with its seven bytes: the space would pair with the lead
// byte of the next character, and all that follows would be split wrongly.
TEST(Cells, ACellNeverSplitsADoubleByteCharacter) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> cells;
  };
  // In Shift-JIS ぁ is 82 9F, and 9F may itself be a lead byte. A cutter that looks at a byte
  // without knowing whether a character began before it would take that trail byte for the start
  // of a new one.
  const std::string no = test::Sjis("の"), so = test::Sjis("素"), xa = test::Sjis("ぁ"), xi = test::Sjis("ぃ");
  // The expected cells joined together give the line again, so no byte may be lost. A lead byte at
  // the very end has no partner and stands alone, even after an odd run, where "A" and 82 must not
  // share a cell.
  const std::vector<Case> cases = {
      {"all full-width", no + so, {no, so}},
      {"a trail byte in the lead bytes' range", xa + xi, {xa, xi}},
      {"all one-byte, even", "ABCD", {"AB", "CD"}},
      {"all one-byte, odd", "ABCDE", {"AB", "CD", "E"}},
      {"an even run, then full-width", "AB" + no, {"AB", no}},
      {"an odd run, then full-width", "Debian " + no + so, {"De", "bi", "an", " ", no, so}},
      {"one byte between full-width", no + "A" + so, {no, "A", so}},
      {"two bytes between full-width", no + "AB" + so, {no, "AB", so}},
      {"one byte, then a trail byte in the lead range", "A" + xa, {"A", xa}},
      {"half-width katakana, odd, then full-width", "\xB1\xB2\xB3" + no, {"\xB1\xB2", "\xB3", no}},
      {"half-width katakana after full-width", no + "\xB1\xB2\xB3", {no, "\xB1\xB2", "\xB3"}},
      {"half-width katakana with ASCII", "\xB1Z\xDF", {"\xB1Z", "\xDF"}},
      {"a trailing lead byte after full-width", no + "\x82", {no, "\x82"}},
      {"a trailing lead byte after an odd run", "A\x82", {"A", "\x82"}},
      {"a trailing lead byte after an even run", "AB\xE0", {"AB", "\xE0"}},
      {"a lead byte alone", "\x9F", {"\x9F"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CellsOf(c.line), c.cells) << c.what;
}

// "Debian の素材" and the same three characters after four full-width
// spaces: の, 素 and 材 stand in cells 4 to 6 of both, and look the same
// there, on the page, when it is shown again and when the text speed shows
// it.
TEST(Cells, FullWidthAfterAnOddRunIsDrawnWhole) {
  enum class Path { kPage, kShownAgain, kTextSpeed };
  auto draw = [](Path path, const std::string& line) {
    Harness h;
    // The setting has to be in the file store before Play, which starts the engine.
    if (path == Path::kTextSpeed) h.files.Put("quillo-settings.json", "{\"text_speed\": 10}");
    Play(h,
         {"MesWindowCreate( w )", "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 2 )", line, "", "WaitClick",
          "WaitClick"},
         3);
    // Enough steps for the page, revealed slowly or not, to be finished and waiting for its click.
    // The pictures are comparable only in that state.
    h.Steps(1000);
    EXPECT_EQ(h.e.core.ClickWaiting, 1);
    // Proves that the path under test was really taken. Without this the text speed case could
    // pass by drawing the page the ordinary way.
    EXPECT_EQ(h.Count("TextReveal"), path == Path::kTextSpeed ? 1 : 0);
    // Returned as a copy, because the harness that holds the surface is destroyed when the lambda
    // returns.
    if (path != Path::kShownAgain) return Surface(h.platform.WindowSurface());
    h.Key(vk::kSpace);  // hides the page
    h.Key(vk::kSpace);  // and draws it again from its stored lines
    // For this path the picture comes from the back buffer, where the other two are read from the
    // window. Both lines of a comparison use the same path, so like is compared with like.
    return Surface(h.e.graphics.hbmp);
  };
  for (Path path : {Path::kPage, Path::kShownAgain, Path::kTextSpeed}) {
    SCOPED_TRACE(static_cast<int>(path));
    // The seven bytes of "Debian " take four cells, the last holding only the space, just as the
    // four full-width spaces do. The characters after them therefore start at the same x, 120 + 4
    // * 18 = 192.
    Surface odd = draw(path, "Debian の素材"), alone = draw(path, "　　　　の素材");
    // Cells 4 to 6 of the first line, from the text origin (120, 380), 16 + 2 apart.
    int lit = 0;
    bool same = true;
    // The area is 17 pixels high and ends 17 pixels into its last cell, one more than a glyph's
    // 16, so a difference just past the cell's edge is found too.
    for (int y = 380; y < 397; ++y) {
      for (int x = 120 + 4 * 18; x < 120 + 6 * 18 + 17; ++x) {
        lit += alone.row(y)[x] == 0xFFFFFF;
        same = same && odd.row(y)[x] == alone.row(y)[x];
      }
    }
    // Two empty areas would also be equal, so the comparison counts only if something was drawn.
    EXPECT_GT(lit, 0) << "the characters are drawn";
    EXPECT_TRUE(same) << "の素材 as drawn alone there";
  }
}

TEST(Page, TheNameMarkerBecomesTheHerosName) {
  Harness h;
  std::string name = test::Sjis("太郎");
  // The copy takes the closing zero as well, since the name is read as a C string. It is set
  // before Play because the marker is replaced as the page is drawn.
  std::memcpy(h.e.text.HeroName, name.data(), name.size() + 1);
  Play(h, {"＠＠＠さんです", ""}, 1);  // the marker, then eight bytes of text
  // The delay is worked out after the replacement. The marker is six bytes and the name four, so
  // the line as written would give (6 + 8 + 2) * 20 = 320 instead.
  EXPECT_EQ(h.e.core.AutoDelay, 280) << "4 + 8 bytes and CR LF";
  EXPECT_EQ(LitCells(h, 0, 0, 16, 6), 6);
  EXPECT_FALSE(CellLit(h, 96, 0));
  EXPECT_EQ(std::string(h.e.text.PageLines[0]), test::Sjis("太郎さんです") + "\r\n");
  EXPECT_EQ(h.Pages(), std::vector<std::string>{"太郎さんです"});
}

// The result is held to 127 bytes whatever the name's length. Three markers give 3 * 39 + 2 = 119
// bytes and fit; four would give 4 * 39 + 2 = 158 and are cut.
TEST(Page, TheDefaultNameAndANameThatWouldOverflowTheLine) {
  EXPECT_EQ(ReplaceNameMarker(test::Sjis("＠＠＠だ"), test::Sjis("暁")), test::Sjis("暁だ"));
  std::string long_name(39, 'n');
  std::string line = test::Sjis("＠＠＠＠＠＠＠＠＠") + "\r\n";  // three markers
  std::string out = ReplaceNameMarker(line, long_name);
  EXPECT_EQ(out.size(), 117u + 2) << "three names and the line end fit in 127 bytes";
  std::string four = test::Sjis("＠＠＠＠＠＠＠＠＠＠＠＠") + "\r\n";
  EXPECT_EQ(ReplaceNameMarker(four, long_name).size(), 127u) << "cut at the line buffer";
  // A name that is itself the marker is put in once and left alone. Searching the inserted text
  // again would find the marker each time and never finish.
  EXPECT_EQ(ReplaceNameMarker(test::Sjis("＠＠＠"), test::Sjis("＠＠＠")), test::Sjis("＠＠＠"))
      << "not searched again";
  Harness h;
  EXPECT_EQ(std::string(h.e.text.HeroName), test::Sjis("暁"));
}

// Font, colour and comment lines inside a page belong to its single step and add nothing to the
// delay, which here is two lines of (2 + 2) * 20.
TEST(Page, CommentColourAndFontLines) {
  Harness h;
  Play(h, {"SetFont( 24 )", "// a comment is neither drawn nor counted", "SetFontColor(FF8000)", "あ", "い", ""}, 1);
  // The script writes red, green, blue, while TextColor holds red in its lowest byte, so FF8000 is
  // kept as 0x0080FF. Surface pixels have red on top again, which is why CellLit looks for
  // 0xFF8000.
  EXPECT_EQ(h.e.text.TextColor, 0x0080FFu);
  EXPECT_EQ(h.e.text.CharSize, 24);
  EXPECT_EQ(h.e.core.AutoDelay, 2 * 80);
  EXPECT_EQ(h.e.text.PageLineCount, 2);
  EXPECT_TRUE(CellLit(h, 0, 0, 0xFF8000)) << "colour 0x0080FF is orange";
  EXPECT_TRUE(CellLit(h, 0, 24, 0xFF8000) || CellLit(h, 8, 30, 0xFF8000)) << "the second line 24 pixels down";
  auto fonts = h.Calls("CreateFont");
  // The font of interest is the second one created. Its width is half its height, the width of a
  // one-byte character, so a double-byte one fills a square.
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(JsonField(fonts[1], "height"), "24");
  EXPECT_EQ(JsonField(fonts[1], "width"), "12");
  EXPECT_EQ(JsonField(fonts[1], "weight"), "400");
  EXPECT_EQ(JsonField(fonts[1], "fixed"), "true");

  Harness command;
  Play(command, {"SetFontColor(FF8000)"}, 1);
  EXPECT_EQ(command.e.text.TextColor, 0x0080FFu) << "the command converts the same way";

  Harness empty;
  Play(empty, {"SetFont( 20 )", ""}, 1);
  EXPECT_EQ(empty.e.core.AutoDelay, 0) << "a page without text lines";
  EXPECT_EQ(empty.e.text.PageLineCount, 0);
}

// A font line may ask for any size: the layout works it out in the old
// 32-bit arithmetic, which wraps, and glyphs far off the surface draw nothing.
TEST(Page, AFontLineOfAnySizeLaysOutInWrappingArithmetic) {
  Harness h;
  Play(h, {"SetFont( 2147483647 )", "あい", "う", "", "MesWindowCustum( 10 , 20 , 5 , 6 , 30 , 4 , 0 , 0 , 0 )"}, 2);
  EXPECT_EQ(h.e.text.CharSize, 2147483647);
  EXPECT_EQ(h.e.text.PageLineCount, 2);
  // The delay depends on bytes alone, (4 + 2) * 20 + (2 + 2) * 20 = 200, and so is untouched by
  // the huge size.
  EXPECT_EQ(h.e.core.AutoDelay, 6 * 20 + 4 * 20);
  h.Key(vk::kSpace);  // hides the page
  h.Key(vk::kSpace);  // and draws it again from its stored lines
  EXPECT_EQ(h.e.text.WindowShown, 1);
  // Centred: (640 - 30 * size) / 2 in 32 bits, kept as 16.
  h.e.text.TextFlg = 0;
  ApplyWindowLayout(h.e);
  // The product is taken in 64 bits, where it cannot overflow, and only then wrapped. 30 *
  // 2147483647 is 15 * 2^32 - 30, so 640 minus it wraps to 670, and half of that puts the origin
  // at 335.
  EXPECT_EQ(h.e.window.PageTextOrigin.x, static_cast<uint16_t>(Wrapping(640 - int64_t{30} * 2147483647) / 2));
}

// The store stops at five lines, but drawing and delay go on: the seventh line stands at y = 6 *
// 16 = 96, and all seven lines count 80 ms each.
TEST(Page, MoreThanFiveLinesAreAllShownAndFiveKept) {
  Harness h;
  Play(h, {"一", "二", "三", "四", "五", "六", "七", ""}, 1);
  EXPECT_EQ(h.e.text.PageLineCount, 5);
  EXPECT_TRUE(CellLit(h, 0, 16 * 6));
  EXPECT_EQ(h.e.core.AutoDelay, 7 * 80);
}

// The last argument, 2, measures the text from the window: 96 + 24 = 120 and 368 + 12 = 380. The
// gaps of 2 and 4 are added to the 16-pixel cell, giving 18 across and 20 down. The window's size
// comes from the look that Custumup chose, not from the cell counts.
TEST(Window, MesWindowCustumLaysOutTheFramedWindow) {
  Harness h;
  Play(h,
       {"Custumup(0)", "MesWindowCreate( mes )", "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 2 )", "あい",
        "う", ""},
       4);
  const MessageWindowState& w = h.e.window;
  EXPECT_EQ(w.FrameOrigin.x, 96);
  EXPECT_EQ(w.FrameOrigin.y, 368);
  EXPECT_EQ(w.PageTextOrigin.x, 120);
  EXPECT_EQ(w.PageTextOrigin.y, 380);
  EXPECT_EQ(w.FrameMode, 1);
  EXPECT_EQ(w.TextShadowColor, 0u);
  EXPECT_STREQ(w.WindowName, "mes.bmp");
  EXPECT_EQ(WindowWidth(h.e), 448);
  EXPECT_EQ(WindowHeight(h.e), 104);
  EXPECT_EQ(h.e.text.TextFlg, 1);
  const Surface& s = h.platform.WindowSurface();
  EXPECT_EQ(s.row(368)[96], 0xFFFFFFu) << "the outline's corner";
  EXPECT_EQ(s.row(471)[543], 0xFFFFFFu) << "the window covers (96, 368)-(543, 471)";
  EXPECT_EQ(s.row(472)[543], 0u);
  EXPECT_TRUE(CellLit(h, 120, 380));
  EXPECT_TRUE(CellLit(h, 138, 380)) << "cells 18 pixels apart";
  EXPECT_TRUE(CellLit(h, 120, 400)) << "lines 20 pixels apart";
}

TEST(Window, Placements) {
  struct Case {
    const char* line;
    int x, y;
  };
  // The last argument chooses the placement. Centring uses the text block alone: (640 - 30 * 16) /
  // 2 = 80 and (480 - 4 * 16) / 2 = 208. In the last case 50 cells are wider than the screen, (640
  // - 800) / 2 = -80, stored as 65536 - 80 = 65456.
  const Case kCases[] = {
      {"MesWindowCustum( 10 , 20 , 5 , 6 , 30 , 4 , 0 , 0 , 0 )", 80, 208},        // centred
      {"MesWindowCustum( 10 , 20 , 5 , 6 , 30 , 4 , 0 , 0 , 7 )", 80, 208},        // any other value as 0
      {"MesWindowCustum( 10 , 20 , 5 , 6 , 30 , 4 , 0 , 0 , 1 )", 5, 6},           // absolute
      {"MesWindowCustum( 10 , 20 , 5 , 6 , 30 , 4 , 0 , 0 , 2 )", 15, 26},         // from the window
      {"MesWindowCustum( 10 , 20 , 5 , 6 , 50 , 40 , 0 , 0 , 0 )", 65456, 65456},  // -80: unsigned 16 bits
  };
  for (const Case& c : kCases) {
    Harness h;
    Play(h, {c.line}, 1);
    EXPECT_EQ(h.e.window.PageTextOrigin.x, c.x) << c.line;
    EXPECT_EQ(h.e.window.PageTextOrigin.y, c.y) << c.line;
    // The window's own origin is the first argument whichever placement is chosen.
    EXPECT_EQ(h.e.window.PageOrigin.x, 10);
  }
}

// LOCATE names the place of the text, and the frame goes 12 pixels to the left and above it: 50 -
// 12 = 38 and 300 - 12 = 288. The leading zero of 050 does not make it octal.
TEST(Window, LocateMovesOnlyTheFrameAndRedrawOrigins) {
  Harness h;
  Play(h, {"MesWindowCustum( 10 , 20 , 5 , 6 , 30 , 4 , 0 , 0 , 1 )", "LOCATE(050,300,0)"}, 2);
  const MessageWindowState& w = h.e.window;
  EXPECT_EQ(w.RedrawTextOrigin.x, 50);
  EXPECT_EQ(w.RedrawTextOrigin.y, 300);
  EXPECT_EQ(w.FrameOrigin.x, 38);
  EXPECT_EQ(w.FrameOrigin.y, 288);
  EXPECT_EQ(w.FrameMode, 0);
  EXPECT_EQ(w.TextShadowColor, 0x0000FFu);
  EXPECT_EQ(w.PageOrigin.x, 10) << "the page origin stays";
  EXPECT_EQ(w.PageTextOrigin.x, 5);
}

// A frame on the screen does not imply that TextFlg is set, so code that asks for one must not
// test the other. The frame's corner is at 112 - 12 = 100 both ways.
TEST(Window, FrameModeTwoDrawsTheFrameButLeavesTextFlgClear) {
  Harness h;
  Play(h,
       {"MesWindowCreate( w )", "MesWindowCustum( 0 , 0 , 24 , 12 , 25 , 4 , 0 , 0 , 1 )", "LOCATE(112,112,2)", "あ",
        ""},
       4);
  EXPECT_EQ(h.e.text.TextFlg, 0);
  EXPECT_EQ(h.platform.WindowSurface().row(100)[100], 0xFFFFFFu) << "the outline at the frame origin (100, 100)";
}

// With no window created the page has no save-under area to put back. It blackens everything from
// its origin (0, 0), in the window and in the back buffer alike, before the text is drawn.
TEST(Window, ThePlainWindowClearsFromThePageOrigin) {
  Harness h;
  Play(h, {"g_boxfill( 0 , 0 , 639 , 479 , 00FF00 )", "WaitClick", "あ", "", "WaitClick"}, 2);
  EXPECT_EQ(h.platform.WindowSurface().row(479)[639], 0x00FF00u);
  h.Click(1, 1);
  h.Steps(2);
  EXPECT_EQ(h.platform.WindowSurface().row(479)[639], 0u) << "the whole screen went black";
  EXPECT_EQ(h.e.graphics.hbmp.row(479)[639], 0u);
  EXPECT_TRUE(CellLit(h, 0, 0));
}

TEST(Window, ClearTextRestoresWhatTheWindowCovered) {
  Harness h;
  Play(h,
       {"g_boxfill( 0 , 0 , 639 , 479 , 00FF00 )", "MesWindowCreate( w )",
        "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )", "あ", "", "WaitClick", "end"},
       4);
  EXPECT_EQ(h.e.graphics.hbmp.row(368)[96], 0xFFFFFFu) << "the window's outline is in the back buffer";
  h.Steps(1);  // WaitClick
  // The click that ends the wait also clears the text, without another step. Back buffer and
  // window must both return to green, or a later repaint would bring the old window back.
  h.Click(10, 10);
  EXPECT_EQ(h.e.text.TextFlg, 0);
  EXPECT_EQ(h.e.graphics.hbmp.row(368)[96], 0x00FF00u) << "the save-under picture came back";
  EXPECT_EQ(h.platform.WindowSurface().row(368)[96], 0x00FF00u);
  EXPECT_EQ(h.platform.WindowSurface().row(382)[125], 0x00FF00u) << "the text is gone";
}

// A layout that arrives while a page stands is only marked as pending. Moving the frame at once
// would lose the old position, which is needed to take the window off the screen before it is
// drawn at the new one.
TEST(Window, ANewLayoutWaitsForTheNextPage) {
  Harness h;
  Play(h,
       {"MesWindowCreate( w )", "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )", "あ", "",
        "MesWindowCustum( 0 , 0 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )", "い", ""},
       4);
  EXPECT_EQ(h.e.window.CustumPending, 1);
  EXPECT_EQ(h.e.window.FrameOrigin.x, 96) << "the window stays where it is";
  h.Steps(1);
  EXPECT_EQ(h.e.window.CustumPending, 0);
  EXPECT_EQ(h.e.window.FrameOrigin.x, 0);
  const Surface& s = h.platform.WindowSurface();
  EXPECT_EQ(s.row(368)[96], 0u) << "removed from its old place";
  EXPECT_EQ(s.row(0)[0], 0xFFFFFFu) << "and drawn at the new";
}

TEST(Window, TwoPagesInARowClearTheFirstAndStopItsVoice) {
  Harness h;
  Play(h, {"MesWindowCreate( w )", "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )", "あ", "", "い", ""},
       3);
  // Stops made before the second page are counted first, so the test looks only at what the next
  // step adds.
  int stops = 0;
  for (const std::string& l : h.Calls("Wave")) stops += l.find("\"stop\":true") != std::string::npos;
  h.Steps(1);
  int after = 0;
  for (const std::string& l : h.Calls("Wave")) after += l.find("\"stop\":true") != std::string::npos;
  EXPECT_EQ(after, stops + 1) << "ClearText before the second page stops the wave sound";
  EXPECT_EQ(h.Pages().size(), 2u);
}

TEST(Window, ASpriteTouchingOnlyTheEdgeRedrawsNothing) {
  Harness h;
  Play(h, {"MesWindowCreate( w )", "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 2 )", "あ", ""}, 3);
  ASSERT_EQ(h.e.text.TextFlg, 1);
  // Painting over the window in the back buffer makes a redraw visible: the outline's corner turns
  // white again only if the window was drawn.
  FillRect(h.e.graphics.hbmp, 0, 0, 640, 480, 0x00FF00);
  RedrawWindowOverSprite(h.e, 96 - 20, 368, 20, 20);  // x + width = X: only an edge
  EXPECT_EQ(h.e.graphics.hbmp.row(368)[96], 0x00FF00u);
  // One pixel further right the sprite ends at 77 + 20 = 97 and covers the window's first column,
  // x = 96. That single column is enough to redraw the window with its page.
  RedrawWindowOverSprite(h.e, 96 - 19, 368, 20, 20);
  EXPECT_EQ(h.e.graphics.hbmp.row(368)[96], 0xFFFFFFu);
  // CellLit reads the window's surface, but the redraw is looked for in the back buffer, so the
  // first text cell is searched here directly.
  EXPECT_TRUE([&] {
    for (int y = 380; y < 396; ++y) {
      for (int x = 120; x < 136; ++x) {
        if (h.e.graphics.hbmp.row(y)[x] == 0xFFFFFF) return true;
      }
    }
    return false;
  }()) << "the page is drawn again";
}

TEST(Window, TheFiveLooks) {
  struct Case {
    int scenario, w, q;
    int x, y;  // a window pixel and what the scene shows there: 0 hidden, 1 kept, 2 every other pixel
    int kept;
  };
  const Case kCases[] = {
      {0, 448, 104, 50, 50, 1}, {1, 560, 80, 50, 40, 0}, {2, 544, 80, 50, 40, 2},
      {3, 512, 96, 256, 48, 2}, {4, 579, 116, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    Harness h;
    Play(h,
         {"Custumup(" + std::to_string(c.scenario) + ")", "MesWindowCreate( w )",
          "MesWindowCustum( 0 , 0 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )", "g_boxfill( 0 , 0 , 639 , 479 , 00FF00 )"},
         4);
    EXPECT_EQ(WindowWidth(h.e), c.w);
    EXPECT_EQ(WindowHeight(h.e), c.q);
    // No page has been shown, so the window is drawn by hand over the green fill, which then tells
    // the scene's pixels from the window's own.
    DrawMessageWindow(h.e, h.platform.WindowSurface(), 0, 0, 640, 480);
    const Surface& b = h.e.graphics.hbmp;
    // Two neighbours tell the three looks apart: both green means the scene is kept, neither means
    // it is hidden, and exactly one means that every other pixel shows through.
    bool a = b.row(c.y)[c.x] == 0x00FF00u, n = b.row(c.y)[c.x + 1] == 0x00FF00u;
    switch (c.kept) {
      case 1: EXPECT_TRUE(a && n) << c.scenario; break;
      case 0: EXPECT_FALSE(a || n) << c.scenario; break;
      default: EXPECT_NE(a, n) << c.scenario; break;
    }
  }
}

// The marker's period holds only with MsgWait on. With it off the next command comes after the
// ordinary delay, 4 bytes * 20 = 80 ms, since the marker cuts off the line end as well.
TEST(WaitMarker, SetsThePeriodAndIsNotShown) {
  for (int msg_wait : {1, 0}) {
    Harness h;
    h.e.settings.MsgWait = msg_wait;
    Play(h, {"あいWAIT(1500)", "", "SetFlag( 3 )"}, 1);
    uint64_t shown_at = h.platform.now();
    EXPECT_EQ(h.Pages(), std::vector<std::string>{"あい"});
    EXPECT_EQ(h.e.core.AutoDelay, 80) << "the line counts up to the marker";
    EXPECT_FALSE(CellLit(h, 32, 0));
    h.Steps(1);
    EXPECT_EQ(h.platform.now() - shown_at, msg_wait ? 1500u : 80u);
  }
}

// On a later line the marker is ordinary text, shown and recorded as written. The bar joins the
// lines of one page in the record.
TEST(WaitMarker, OnlyOnTheFirstLine) {
  Harness h;
  Play(h, {"あ", "いWAIT(1500)", ""}, 1);
  EXPECT_EQ(h.Pages(), std::vector<std::string>{"あ|いWAIT(1500)"});
}

TEST(Keys, SpaceHidesTheFramedPageAndTheSecondSpaceShowsItAgain) {
  Harness h;
  Play(h,
       {"MesWindowCreate( w )", "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )", "あ", "", "WaitClick",
        "WaitClick", "い", "", "WaitClick"},
       4);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
  // A copy and not a reference, because the window's surface changes with each key and would
  // otherwise be compared with itself.
  const Surface shown = h.platform.WindowSurface();
  h.Key(vk::kSpace);
  EXPECT_EQ(h.e.text.TextFlg, 0);
  EXPECT_EQ(h.e.text.WindowShown, 0);
  EXPECT_EQ(h.platform.WindowSurface().row(368)[96], 0u);
  h.Key(vk::kSpace);
  EXPECT_EQ(h.e.text.TextFlg, 1) << "the second Space brings the page back";
  EXPECT_EQ(h.e.text.WindowShown, 1);
  h.platform.Pump();
  EXPECT_TRUE(h.platform.WindowSurface().pixels == shown.pixels) << "the window and its page as they stood";
  EXPECT_EQ(h.e.core.ClickWaiting, 1) << "the page still waits for its click";
  // Showing the page again does not record it a second time.
  EXPECT_EQ(h.Pages(), std::vector<std::string>{"あ"});

  // Hidden again and turned by the click: a wait without a page of its own
  // has nothing for Space to bring back.
  h.Key(vk::kSpace);
  // The click ends the first wait while the page is hidden, and the second WaitClick begins with
  // no new page. The stored lines are then no longer the current page, so Space must leave the
  // window hidden.
  h.Click(320, 240);
  h.Steps(2);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
  h.Key(vk::kSpace);
  EXPECT_EQ(h.e.text.TextFlg, 0);
  EXPECT_EQ(h.e.text.WindowShown, 0);
  EXPECT_EQ(h.Pages(), std::vector<std::string>{"あ"});
}

}  // namespace
}  // namespace quillo
