// Pace, loops, the one-level return and the engine switches.

#include <gtest/gtest.h>

#include <string>

#include "reader/script_file.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// The times at which timer 1 ticked.
std::vector<uint64_t> StepTimes(const Harness& h) {
  // The recorded SetTimer calls are kept in call order, so a time appears twice when the timer is
  // set twice in one step.
  std::vector<uint64_t> times;
  for (const std::string& line : h.Calls("SetTimer")) {
    if (JsonField(line, "id") == "1") times.push_back(std::stoull(JsonField(line, "t")));
  }
  return times;
}

TEST(Wait, SetsThePeriodOfEveryFollowingStep) {
  Harness h;
  // The Wait step at 50 sets the period to 200, which puts the FlushMap steps at 250, 450, 650 and
  // 850 and Waiting at 1050. The doubled times in the list, 50 and 1050, are the steps of the two
  // lines that begin with Wait.
  h.Script("quill.plt", {"Wait(0200)", "FlushMap", "FlushMap", "FlushMap", "FlushMap", "Waiting", "FlushMap", "end"});
  h.Start();
  h.Steps(7);
  // Start-up starts the timer at 0 with 50 ms; the Wait step runs at 50.
  EXPECT_EQ(StepTimes(h), (std::vector<uint64_t>{0, 50, 50, 250, 450, 650, 850, 1050, 1050, 1250}));
  EXPECT_EQ(h.e.script.StepPeriod, 200) << "a Wait line without a number keeps the period";
}

TEST(Loops, TheBraceGoesBackToTheMarkUntilAJumpLeaves) {
  Harness h;
  // The first brace closes the CheckFlg2 block; the one after AGAIN___ is the loop's. DONE____ is
  // the label for a met condition, reached once flags2[0] is 3.
  h.Script("quill.plt", {"LoopTilClick", "IncFlag2( 0 )", "CheckFlg2( 3 )", "    AGAIN___", "    DONE____", "}",
                         ":AGAIN___", "}", ":DONE____", "out"});
  h.Start();
  h.Steps(1);
  EXPECT_EQ(h.e.control.LoopMarkSet, 1);
  // The mark is the offset of the line after LoopTilClick: twelve characters and the two of the
  // line end.
  EXPECT_EQ(h.e.control.LoopMark, 14);
  h.Steps(3 + 3 + 2);  // two rounds of IncFlag2, CheckFlg2 and the brace, then the jump out
  EXPECT_EQ(h.e.flag.flags2[0], 3);
  // Reading the line directly shows where the script stands without running it.
  ReadScriptLine(h.e);
  EXPECT_EQ(LineText(h.e), "out\r\n");
}

TEST(Loops, ABraceWithoutAMarkIsStoryText) {
  Harness h;
  // No LoopTilClick has run, so there is no mark to go back to and the brace is shown as a page.
  h.Script("quill.plt", {"}", "", "end"});
  h.Start();
  h.Steps(1);
  EXPECT_EQ(h.Pages(), std::vector<std::string>{"}"});
}

TEST(PushPop, ReturnsAfterThePushWhenNoTextCameBetween) {
  Harness h;
  h.Script("quill.plt", {"Push", "SetFlag( 1 )", "FlgShift( 1 )", "CheckFlg( 01 )", "    OUT_____", "    POP_____", "}",
                         ":POP_____", "Pop", ":OUT_____", "out"});
  h.Start();
  h.Steps(1);
  EXPECT_EQ(h.e.flag.FlagBase, 0);
  EXPECT_EQ(std::string(h.e.control.PushedScript), "quill.plt");
  // SetFlag, FlgShift and CheckFlg run here. The condition 01 is met by flags[0] and flags[1]
  // although FlagBase is already 20, so CheckFlg doesn't add the base, and the jump goes to
  // POP_____.
  h.Steps(3);
  EXPECT_EQ(h.e.flag.FlagBase, 20);
  h.Steps(1);  // Pop
  ReadScriptLine(h.e);
  EXPECT_EQ(LineText(h.e), "SetFlag( 1 )\r\n");
}

TEST(PushPop, ReturnsToTheLastTextPageOrTheNamedLabel) {
  Harness page;
  page.Script("quill.plt", {"Push", "a page", "", "Pop", "end"});
  page.Start();
  page.Steps(3);
  // The page begins at byte 6, after "Push" and its line end.
  EXPECT_EQ(page.e.script.ResumeOffset, 6);
  ReadScriptLine(page.e);
  EXPECT_EQ(LineText(page.e), "a page\r\n");

  Harness label;
  // NOWHERE_ doesn't exist, and the failed search leaves the earlier BACK____ in force for Pop.
  label.Script("quill.plt", {"Push", "a page", "", "SetStackGoLabel( BACK____ )", "SetStackGoLabel( NOWHERE_ )", "Pop",
                             ":BACK____", "back"});
  label.Start();
  label.Steps(5);
  ReadScriptLine(label.e);
  EXPECT_EQ(LineText(label.e), "back\r\n");
}

TEST(PushPop, PopReopensThePushedFileAtTheOffsetTakenInTheOther) {
  Harness h;
  h.Script("quill.plt", {"Push", "LoadPilot( other.plt , START___ )", "0123456789", "line three"});
  // The offset adds up as 11 bytes for START___, 29 for SetStackGoLabel, 5 for Pop and 11 for
  // HERE____, together 56. In quill.plt "line three" begins at 53, so reading goes on at its
  // fourth letter.
  h.Script("other.plt", {":START___", "SetStackGoLabel( HERE____ )", "Pop", ":HERE____", "x"});
  h.Start();
  h.Steps(4);
  EXPECT_EQ(std::string(h.e.script.CurrentScript), "quill.plt");
  // HERE____ stands at byte 56 of other.plt; in quill.plt that is inside "line three".
  EXPECT_EQ(h.e.script.ResumeOffset, 56);
  ReadScriptLine(h.e);
  EXPECT_EQ(LineText(h.e), "e three\r\n");
}

TEST(PushPop, PopBeforeAnyPushEndsTheProgram) {
  Harness h;
  // Nothing was pushed, so Pop has no script to reopen; it reports the failed open in one box and
  // closes the window.
  h.Script("quill.plt", {"Pop", "end"});
  h.Start();
  h.Steps(1);
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\" can't open!\"");
  EXPECT_EQ(JsonField(boxes[0], "caption"), "\"Error\"");
  EXPECT_EQ(JsonField(boxes[0], "style"), "16");
  EXPECT_FALSE(h.platform.WindowAlive());
}

TEST(Switches, SetModeCustumupAndDrawSw) {
  struct Case {
    const char* line;
    int32_t mode, scenario, drawsw;
  };
  // A line that changes nothing leaves 0, 0 and 1 in the three columns. Mode names match in either
  // case, but SetMode(PLAY) yields the word "PLAY)", which names no mode. Custumup keeps the low
  // 16 bits: 65537 becomes 1 and -1 becomes 65535.
  const Case kCases[] = {
      {"SetMode( play )", 5, 0, 1}, {"SetMode( MMENU )", 1, 0, 1}, {"SetMode( Omake )", 12, 0, 1},
      {"SetMode( LOGO )", 0, 0, 1}, {"SetMode( PAUSE )", 0, 0, 1}, {"SetMode(PLAY)", 0, 0, 1},
      {"Custumup(3)", 0, 3, 1},     {"Custumup(65537)", 0, 1, 1},  {"Custumup(-1)", 0, 65535, 1},
      {"DrawSw( 0 )", 0, 0, 0},     {"DrawSw( 2 )", 0, 0, 2},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.Script("quill.plt", {c.line, "end"});
    h.Start();
    h.Steps(1);
    EXPECT_EQ(h.e.core.EngineMode, c.mode) << c.line;
    EXPECT_EQ(h.e.core.ScenarioNo, c.scenario) << c.line;
    EXPECT_EQ(h.e.graphics.DrawSw, c.drawsw) << c.line;
  }
}

}  // namespace
}  // namespace quillo
