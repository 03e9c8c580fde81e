// Reading the game again while it plays (Shift+R, --watch, the input
// script's `reload`): the open script's new text from the same label and
// line, the pictures whose files changed, and a reload that cannot find its
// place.

#include "reader/reload.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/x256.h"
#include "message/message_window.h"
#include "reader/script_file.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;

// A picture of w x h in one colour (palette index 2 red, 3 green).
std::string Picture(int w, int h, uint8_t index) {
  std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0};
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h), index);
  std::vector<uint8_t> file = EncodeX256(w, h, palette, pixels, true);
  return std::string(file.begin(), file.end());
}

// A scenario in the framed window: `before` its opening lines, then the
// lines of `body`.
std::string Scenario(const std::vector<std::string>& before, const std::vector<std::string>& body) {
  std::string text;
  for (std::string l : {"SetMode( PLAY )", "DrawSw( 0 )", "MesWindowCreate( w )",
                        "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )"}) {
    text += l + "\r\n";
  }
  for (const std::string& l : before) text += test::Sjis(l) + "\r\n";
  for (const std::string& l : body) text += test::Sjis(l) + "\r\n";
  return text;
}

const std::vector<std::string> kStory = {":SCENE", "最初のページ", "",   "WaitClick", "次のページ",
                                         "",       "WaitClick",    "end"};

// Starts the scenario and runs to its first page's click wait.
void StartAtFirstPage(Harness& h, const std::string& text) {
  h.files.Put("quill.plt", text);
  h.Start();
  h.Steps(1000);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
}

// Reloads, catching what the player is told on stderr.
std::string Reload(Harness& h) {
  std::ostringstream said;
  std::streambuf* old = std::cerr.rdbuf(said.rdbuf());
  h.Input(MsgKind::Reload);
  std::cerr.rdbuf(old);
  return said.str();
}

// The page after the first one, shown once the first is clicked away.
std::string NextPage(Harness& h) {
  h.Click(320, 240);
  h.Steps(1000);
  return h.Pages().empty() ? "" : h.Pages().back();
}

TEST(Reload, GoesOnAtTheSameLabelAndLineWithTheScriptsNewText) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // the new text's lines above the scene's label
    std::vector<std::string> body;    // the new text from the label on
    const char* next_page;
  };
  std::vector<std::string> edited = kStory;
  edited[4] = "書き直したページ";
  const Case kCases[] = {
      {"the text after the current line edited", {}, edited, "書き直したページ"},
      {"the label moved down", {"// a new comment", ":EARLIER", "前の場面", "", "WaitClick"}, kStory, "次のページ"},
      {"the label moved and the text edited", {"// one", "// two"}, edited, "書き直したページ"},
  };
  for (const Case& c : kCases) {
    Harness h;
    StartAtFirstPage(h, Scenario({}, kStory));
    int32_t flags_before = h.e.flag.flags[3] = 7;
    h.files.Put("quill.plt", Scenario(c.before, c.body));
    EXPECT_EQ(Reload(h), "") << c.what;
    std::vector<std::string> notes = h.Calls("Reload");
    ASSERT_EQ(notes.size(), 1u) << c.what;
    EXPECT_EQ(JsonField(notes[0], "changed"), "true") << c.what;
    EXPECT_EQ(JsonField(notes[0], "label"), "\"SCENE\\r\\n\"") << c.what;
    EXPECT_EQ(JsonField(notes[0], "lines"), "3") << c.what;
    EXPECT_EQ(h.e.core.ClickWaiting, 1) << c.what << ": the page still waits";
    EXPECT_EQ(h.e.flag.flags[3], flags_before) << c.what;
    EXPECT_EQ(NextPage(h), c.next_page) << c.what;
  }
}

TEST(Reload, AScriptWithoutThePlaceSaysSoAndStaysWhereItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> body;
  };
  std::vector<std::string> renamed = kStory;
  renamed[0] = ":OTHER";
  std::vector<std::string> shorter = {":SCENE", "最初のページ"};
  const Case kCases[] = {{"the label removed", renamed}, {"fewer lines after the label", shorter}};
  for (const Case& c : kCases) {
    Harness h;
    StartAtFirstPage(h, Scenario({}, kStory));
    std::vector<uint8_t> bytes = h.e.script.file.data;
    int32_t at = ScriptTell(h.e);
    h.files.Put("quill.plt", Scenario({}, c.body));
    EXPECT_EQ(Reload(h),
              "quillo: cannot reload quill.plt: no such label with as many lines after it (the game stands 3 lines "
              "after label \"SCENE\"); it stays where it was\n")
        << c.what;
    std::vector<std::string> notes = h.Calls("Reload");
    ASSERT_EQ(notes.size(), 1u) << c.what;
    EXPECT_EQ(JsonField(notes[0], "refused"), "\"no such label with as many lines after it\"") << c.what;
    EXPECT_EQ(h.e.script.file.data, bytes) << c.what;
    EXPECT_EQ(ScriptTell(h.e), at) << c.what;
    EXPECT_EQ(NextPage(h), "次のページ") << c.what << ": the old text plays on";
  }
}

TEST(Reload, APlaceAnEarlierScriptLeftPastTheEndStaysAsItWas) {
  Harness h;
  StartAtFirstPage(h, Scenario({}, kStory));
  int32_t stale = static_cast<int32_t>(h.e.script.file.data.size()) + 50;
  h.e.script.ResumeOffset = stale;
  std::vector<std::string> shorter(kStory.begin(), kStory.end() - 1);  // without its last line
  h.files.Put("quill.plt", Scenario({}, shorter));
  EXPECT_EQ(Reload(h), "");
  EXPECT_EQ(JsonField(h.Calls("Reload").at(0), "changed"), "true");
  EXPECT_EQ(h.e.script.ResumeOffset, stale);
}

TEST(Reload, AChangedPictureIsReadAgainWhereItShows) {
  Harness h;
  h.files.Put("trap\\BG.BMP", Picture(640, 480, 2));
  h.files.Put("trap\\SIDE.BMP", Picture(8, 8, 2));
  StartAtFirstPage(
      h, Scenario({"LoadPutBMP( BG , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 0 )", "LoadBMP( SIDE , 1 , 0 )"}, kStory));
  ASSERT_EQ(h.e.graphics.hbmp.row(10)[10], kRed);
  // A point where the framed window stands over the picture.
  int wx = h.e.window.FrameOrigin.x, wy = h.e.window.FrameOrigin.y;
  for (int x = wx; x < wx + WindowWidth(h.e) && h.e.graphics.hbmp.row(wy + 4)[x] == kRed; ++x) wx = x + 1;
  wy += 4;
  ASSERT_LT(wx, 640);
  uint32_t window_pixel = h.e.graphics.hbmp.row(wy)[wx];
  ASSERT_NE(window_pixel, kRed);
  h.files.Put("trap\\BG.BMP", Picture(640, 480, 3));
  Reload(h);
  h.Run(10);
  std::vector<std::string> notes = h.Calls("Reload");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(JsonField(notes[0], "changed"), "false");
  EXPECT_EQ(JsonField(notes[0], "pictures"), "[0]") << "the unchanged picture of slot 1 stays";
  EXPECT_EQ(h.e.graphics.hbmp.row(10)[10], kGreen);
  EXPECT_EQ(h.platform.WindowSurface().row(10)[10], kGreen) << "the window shows it";
  EXPECT_EQ(h.e.graphics.hbmpBak[1].row(0)[0], kRed);
  EXPECT_EQ(h.e.graphics.hbmp.row(wy)[wx], window_pixel) << "the page's window stands over the new picture";
  h.Click(320, 240);
  EXPECT_EQ(h.e.text.TextFlg, 0);
  EXPECT_EQ(h.e.graphics.hbmp.row(wy)[wx], kGreen) << "the window gone, the new picture stands where it was";
}

// Places as the reader keeps them: a byte offset, found again in the new
// text by its label and the lines after it.
TEST(Reload, APlaceIsItsLabelAndTheLinesAfterIt) {
  struct Case {
    const char* old_text;
    int32_t offset;
    const char* new_text;
    int32_t expected;  // -1: not found
  };
  const Case kCases[] = {
      {"a\r\n:L\r\nb\r\nc\r\n", 10, "x\r\ny\r\na\r\n:L\r\nb\r\nc\r\n", 16},  // moved down two lines
      {"a\r\n:L\r\nb\r\nc\r\n", 7, ":L\r\nb\r\n", 4},                        // at the label itself
      {"a\r\nb\r\nc\r\n", 6, "a\r\nbbbb\r\nc\r\n", 9},                       // before every label
      {":L\r\n:L\r\nb\r\n", 11, ":M\r\n:L\r\n:L\r\nb\r\n", 15},              // the second of two
      {"a\r\n:L\r\nb\r\nc\r\n", 13, ":M\r\nb\r\nc\r\n", -1},                 // the label gone
      {"a\r\n:L\r\nb\r\nc\r\n", 13, ":L\r\nb\r\n", -1},                      // too few lines
  };
  for (const Case& c : kCases) {
    std::string o(c.old_text), n(c.new_text);
    LinePlace place = PlaceOf(std::vector<uint8_t>(o.begin(), o.end()), c.offset);
    EXPECT_EQ(OffsetOf(std::vector<uint8_t>(n.begin(), n.end()), place), c.expected) << c.old_text << c.offset;
  }
}

}  // namespace
}  // namespace quillo
