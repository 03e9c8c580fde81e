// The step: one meaningful line per tick of timer 1.

#include <gtest/gtest.h>

#include <string>

#include "core/bytes.h"
#include "reader/dispatcher.h"
#include "reader/script_file.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// Runs short in-memory scripts through the harness and checks what a tick reads, executes and
// schedules, how a script switch moves the reading position, and when ticks are dropped. A test
// puts its scripts in place first, because Start opens quill.plt, then moves virtual time with
// Steps or Run. Results are read from the engine state in h.e or from the call trace through Calls
// and Count. The clock is part of the contract: an ordinary step falls 50 ms after the one before,
// so now() also tells whether work took one tick or several.
TEST(Step, SkipsCommentEmptyAndLabelLinesWithinOneStep) {
  Harness h;
  h.Script("quill.plt", {"// comment", "", ":LABEL___", "/ another", "", "SetFlag( 4 )", "end"});
  h.Start();
  h.Steps(1);
  EXPECT_EQ(h.e.flag.flags[4], 1);
  EXPECT_EQ(h.platform.now(), 50u);
}

TEST(Step, TheEndOfTheFileClosesTheProgram) {
  Harness h;
  h.Script("quill.plt", {"SetFlag( 1 )"});
  h.Start();
  // The first step runs SetFlag; the second finds nothing left to read and closes the window.
  h.Steps(2);
  EXPECT_FALSE(h.platform.WindowAlive());
  EXPECT_TRUE(h.platform.quit());
  EXPECT_EQ(JsonField(h.Calls("Close").at(0), "how"), "\"sent\"");
  EXPECT_EQ(h.e.script.ActiveTimer, 0) << "shut-down stopped the step timer";
  EXPECT_EQ(h.Calls("KillTimer").back().find("\"ok\":false"), std::string::npos);
}

TEST(Step, AStoryLineStartsAPageThatRunsToTheEmptyLine) {
  Harness h;
  h.Script("quill.plt", {"Wait(0020)", "一行目", "// not shown", "SetFontColor(FF8000)", "SetFont( 24 )", "二行目", "",
                         "SetFlag( 1 )"});
  h.Start();
  // The first step runs Wait and the second takes the whole page, including the comment and font
  // lines inside it, which change state or vanish but add no line to the page.
  h.Steps(2);
  EXPECT_EQ(h.Pages(), std::vector<std::string>{"一行目|二行目"});
  // "Wait(0020)" is 10 bytes and CR LF adds 2, so the page begins at offset 12.
  EXPECT_EQ(h.e.script.ResumeOffset, 12) << "the page's first line";
  // The script writes red first, while the stored value has red in the low byte: FF8000 becomes
  // 0x0080FF.
  EXPECT_EQ(h.e.text.TextColor, 0x0080FFu);
  EXPECT_EQ(h.e.text.CharSize, 24);
  // Two text lines of 8 bytes (three double-byte characters and CR LF) at 20 ms a byte give 320
  // ms; the closing empty line adds nothing.
  EXPECT_EQ(h.e.core.AutoDelay, 2 * 20 * 8);
  EXPECT_EQ(h.e.text.PageLineCount, 2);
  EXPECT_EQ(std::string(h.e.text.PageLines[1]), test::Sjis("二行目") + "\r\n");
  EXPECT_EQ(LineText(h.e), "\r\n") << "the page ends on its empty line";
  // The empty line ends the step as well as the page, so SetFlag has to wait for the next tick.
  EXPECT_EQ(h.e.flag.flags[1], 0);
  h.Steps(1);
  EXPECT_EQ(h.e.flag.flags[1], 1);
}

TEST(Step, WithoutTheMessageWaitTheNextLineComesAfterTheAutoDelay) {
  for (int msg_wait : {0, 1}) {
    Harness h;
    h.Script("quill.plt", {std::string(60, 'x').c_str(), "", "SetFlag( 2 )"});
    h.e.settings.MsgWait = msg_wait;
    h.Start();
    h.Steps(1);
    EXPECT_EQ(h.platform.now(), 50u);
    h.Steps(1);
    // 62 bytes with CR LF, 20 ms each; the plain window restarts the timer
    // with the delay either way.
    EXPECT_EQ(h.platform.now(), 50u + 1240u) << "MsgWait " << msg_wait;
    EXPECT_EQ(h.e.flag.flags[2], 1);
  }
}

TEST(Step, APageCutByTheEndOfTheFileClosesTheProgram) {
  Harness h;
  h.Script("quill.plt", {"a page", "without its empty line"});
  h.Start();
  h.Steps(1);
  // The lines collected so far are still shown as a page before the same step closes the window.
  EXPECT_EQ(h.Pages(), std::vector<std::string>{"a page|without its empty line"});
  EXPECT_FALSE(h.platform.WindowAlive());
}

TEST(Step, InjectedLinesAreDispatchedWithoutReadingOrTiming) {
  Harness h;
  h.Script("quill.plt", {"SetFlag( 1 )"});
  h.Start();
  int timers = h.Count("SetTimer");
  // With LoadingFlag set, Step takes LineBuf as it stands. The unchanged SetTimer count, file
  // position and ResumeOffset below show that neither the script nor its timing was touched.
  h.e.script.LoadingFlag = 1;
  CopyField(h.e.script.LineBuf, "SetFlag2( 7 , 9 )");
  Step(h.e);
  h.e.script.LoadingFlag = 0;
  EXPECT_EQ(h.e.flag.flags2[7], 9);
  EXPECT_EQ(h.Count("SetTimer"), timers);
  EXPECT_EQ(ScriptTell(h.e), 0);
  EXPECT_EQ(h.e.script.ResumeOffset, 0);
}

TEST(Step, BlockCommandsReadTheirLinesAndTheScriptGoesOnAfterThem) {
  Harness h;
  // A menu block without entries can never be answered: the script goes on after its brace.
  h.Script("quill.plt", {"MaskPut ", "    1,  0,  0,  0,  0,639,399", "    2,  0,  0,  0,  0,639,399",
                         "    3,  0,  0,  0,  0,639,399", "SetFlag( 9 )", "menu(0,0,0,0)", "}", "SetFlag( 3 )"});
  h.Start();
  // MaskPut takes the four lines after it, SetFlag( 9 ) among them, in its own step; the empty
  // menu and SetFlag( 3 ) need the other two.
  h.Steps(3);
  EXPECT_EQ(h.e.flag.flags[9], 0) << "the fourth line after MaskPut is never interpreted";
  EXPECT_EQ(h.e.flag.flags[3], 1);
  // A mask row or a brace left over by its command would turn up here as story text.
  EXPECT_EQ(h.Pages(), std::vector<std::string>{});
  EXPECT_EQ(h.Count("NotImplemented"), 0);
}

TEST(Step, ChangeMouseFlushMapAndNoClearTextDoNothing) {
  Harness h;
  h.Script("quill.plt", {"ChangeMouse", "FlushMap", "NoClearText", "end"});
  h.Start();
  h.Steps(3);
  // An unrecognised word could pass for a story line, so the test looks for pages as well as for
  // NotImplemented entries.
  EXPECT_EQ(h.Pages(), std::vector<std::string>{});
  EXPECT_EQ(h.Count("NotImplemented"), 0);
}

TEST(ScriptSwitch, LoadPilotSwitchesFilesAndJumps) {
  Harness h;
  h.Script("quill.plt", {"LoadPilot( other.plt , SECOND__ )", "end"});
  h.Script("other.plt", {":FIRST___", "first", ":SECOND__", "second"});
  h.Start();
  // The slot name and CtrlSkip get values beforehand so that the checks below can see the switch
  // clear them.
  CopyField(h.e.graphics.slots[3].name, "BG.BMP");
  h.e.core.CtrlSkip = 1;
  h.Steps(1);
  EXPECT_EQ(std::string(h.e.script.CurrentScript), "other.plt");
  EXPECT_EQ(h.e.script.tagcount, 2);
  EXPECT_EQ(h.e.script.MenuHover, -1);
  EXPECT_EQ(h.e.graphics.slots[3].name[0], '\0');
  EXPECT_EQ(h.e.core.CtrlSkip, 0);
  // Reading straight after the jump gives the line below :SECOND__, so the position is already
  // past the label.
  ReadScriptLine(h.e);
  EXPECT_EQ(LineText(h.e), "second\r\n");
}

TEST(ScriptSwitch, LoadPilotWordsAndLabels) {
  struct Case {
    const char* line;
    const char* first_line;  // what the new script runs first
  };
  const Case kCases[] = {
      {"LoadPilot( other.plt , SHORT )", ":SHORT\r\n"},  // a word has no line end: a short label is not found
      {"LoadPilot( other.plt , LONGNAME )", "long\r\n"},
      {"LoadPilot( other.plt )", "long\r\n"},  // the tag keeps what it named before
  };
  for (const Case& c : kCases) {
    Harness h;
    h.Script("quill.plt", {c.line, "end"});
    h.Script("other.plt", {":SHORT", "short", ":LONGNAME", "long"});
    h.Start();
    // The third case names no label, so the jump uses this tag, left in the first menu entry.
    std::strcpy(h.e.script.menutbl[0].tag, "LONGNAME");
    h.Steps(1);
    // A raw read is used because a step would skip label lines and hide that the SHORT case stayed
    // at the top of the file.
    ReadScriptLine(h.e);
    EXPECT_EQ(LineText(h.e), c.first_line) << c.line;
  }
}

TEST(ScriptSwitch, ALongOrMissingFileNameIsCutAndEndsTheProgram) {
  Harness h;
  std::string name(60, 'n');
  h.files.Put("quill.plt", test::ScriptText({"LoadPilot( " + name + " , START___ )", "end"}));
  h.Start();
  h.Steps(1);
  // The 60-character name is cut to 39, and the message box below quotes the cut name, not the one
  // in the script.
  EXPECT_EQ(std::string(h.e.script.RequestedScript), name.substr(0, 39));
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"" + name.substr(0, 39) + " can't open!\"");
  EXPECT_FALSE(h.platform.WindowAlive());
  EXPECT_EQ(h.e.script.tagcount, 0);
}

TEST(Startup, AMissingStartScriptIsReportedAndTheWindowCloses) {
  Harness h;
  h.Start();
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"quill.plt can't open.\"");
  EXPECT_EQ(JsonField(boxes[0], "caption"), "\"Ｑｕｉｌｌｏ　Ｖｅｒ１．０\"");
  EXPECT_EQ(JsonField(boxes[0], "style"), "16");
  EXPECT_FALSE(h.platform.WindowAlive());
  // The failure is met inside Start, before a step timer exists, so there is none to stop.
  EXPECT_EQ(h.Count("SetTimer"), 0);
}

TEST(Startup, TheSeedComesFromTheCalendarClock) {
  Harness h;
  // The clock must be set before Start, which takes the seed from it.
  h.platform.SetEpoch(1234567);
  h.Script("quill.plt", {"end"});
  h.Start();
  EXPECT_EQ(h.e.flag.RandSeed, 1234567u);
}

TEST(Busy, TicksAreDroppedWhileTheWindowHasNoFocusOrAStepShowsABox) {
  Harness h;
  h.Script("quill.plt", {"SetFlag( 1 )", "SetFlag( 2 )", "SetFlag( 3 )", "end"});
  h.Start();
  h.platform.PostInput({MsgKind::KillFocus, 0, 0});
  // Ten tick periods pass without the focus. None is made up later: the 50 ms after SetFocus run
  // one line, so flag 2 stays clear.
  h.Run(500);
  EXPECT_EQ(h.e.flag.flags[1], 0) << "no step without the focus";
  h.platform.PostInput({MsgKind::SetFocus, 0, 0});
  h.Run(50);
  EXPECT_EQ(h.e.flag.flags[1], 1);
  EXPECT_EQ(h.e.flag.flags[2], 0);
}

TEST(Busy, AMessageBoxInsideAStepFreezesTheSteps) {
  Harness h;
  h.Script("quill.plt", {"LoadPilot( missing.plt , X )"});
  h.Start();
  // The answer is queued ahead of the step that opens the box and arrives after 1000 ms. That
  // spans 1000 / 50 = 20 ticks, all dropped, and the clock ends at 50 + 1000 = 1050.
  h.platform.QueueAnswer(mb::kIdOk, 1000);
  h.Steps(1);
  EXPECT_EQ(h.step_ticks, 1);
  EXPECT_EQ(h.dropped_ticks, 20) << "the ticks that fell due while the box was open";
  EXPECT_EQ(h.platform.now(), 1050u);
  EXPECT_FALSE(h.platform.WindowAlive());
}

}  // namespace
}  // namespace quillo
