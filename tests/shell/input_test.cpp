// Input routed by EngineMode: clicks, the right button, the keys, the debug
// toggle, and the click wait that a click ends.

#include <gtest/gtest.h>

#include <string>

#include "platform/message.h"
#include "resources/menu.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// A running script that never ends by itself.
void StartLooping(Harness& h, int32_t mode) {
  // Each turn of the loop adds one to flags2[0], so a test can tell a running script from a
  // stopped one by whether that count grows.
  h.Script("quill.plt", {"LoopTilClick", "IncFlag2( 0 )", "}"});
  h.Start();
  // The mode goes straight into the engine after Start. The script has no SetMode line that could
  // put another one in its place.
  h.e.core.EngineMode = mode;
}

// Modes 1, 5, 6, 7 and 12 open the menu and end in mode 7, with the old mode kept in SavedMode.
// From mode 5, SavedMode becomes 5. From mode 7 it must stay as it was, or the menu would later
// return to itself.
TEST(RightButton, OpensThePopUpOnlyInItsModes) {
  struct Case {
    int32_t mode;
    bool opens;
  };
  const Case kCases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, false},
                         {5, true},  {6, true}, {7, true},  {12, true}, {13, false}};
  for (const Case& c : kCases) {
    Harness h;
    StartLooping(h, c.mode);
    // No case uses mode 99, so finding it afterwards proves that the press did not write
    // SavedMode.
    h.e.core.SavedMode = 99;
    // The press alone: its release is the title screens' back event.
    h.Input(MsgKind::RButtonDown, 2, PackPoint(200, 100));
    EXPECT_EQ(h.Count("PopupMenu"), c.opens ? 1 : 0) << "mode " << c.mode;
    EXPECT_EQ(h.e.core.EngineMode, c.opens ? 7 : c.mode);
    EXPECT_EQ(h.e.core.SavedMode, c.opens && c.mode != 7 ? c.mode : 99) << "mode " << c.mode;
    // Opening the menu stops the script's timer. No choice is queued here, so nothing starts it
    // again. In the other modes the timer runs on.
    EXPECT_EQ(h.e.script.ActiveTimer, c.opens ? 0 : 1);
  }
}

// The mode is one in which the right button otherwise opens the menu, so the held key alone
// accounts for the unchanged mode. CtrlSkip follows the key down and up.
TEST(RightButton, DoesNothingWhileCtrlIsHeld) {
  Harness h;
  StartLooping(h, mode::kPlay);
  h.Input(MsgKind::KeyDown, vk::kControl);
  EXPECT_EQ(h.e.core.CtrlSkip, 1);
  h.RightClick(10, 10);
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
  h.Input(MsgKind::KeyUp, vk::kControl);
  EXPECT_EQ(h.e.core.CtrlSkip, 0);
}

// With no choice queued the menu closes without a command, and the engine stays in the pop-up mode
// with its script stopped. The left click is used up by the return to play and leaves no
// ClickIndicator call.
TEST(RightButton, AfterThePopUpTheScriptWaitsForTheNextLeftClick) {
  Harness h;
  StartLooping(h, mode::kPlay);
  h.Run(200);
  h.RightClick(100, 100);
  // Counted after the right click, so any later growth would come from a script that had not
  // stopped.
  int32_t counted = h.e.flag.flags2[0];
  h.Run(1000);
  EXPECT_EQ(h.e.flag.flags2[0], counted) << "the script stands still";
  h.Click(5, 5);
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
  EXPECT_EQ(h.Count("ClickIndicator"), 0);
  h.Run(1000);
  EXPECT_GT(h.e.flag.flags2[0], counted);
}

TEST(Keys, EnterClicksAndEscRightClicksAtThePointer) {
  Harness h;
  StartLooping(h, mode::kPlay);
  h.Input(MsgKind::MouseMove, 0, PackPoint(123, 45));
  h.Key(vk::kEscape);
  EXPECT_EQ(h.e.core.EngineMode, mode::kPopup);
  // Enter stands in for the left click that the pop-up mode waits for, which brings play back.
  h.Key(vk::kReturn);
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
  EXPECT_EQ(h.Count("SetPointerPos"), 0) << "Enter and Esc leave the pointer";
  EXPECT_EQ(h.e.shell.CursorStep, 8);
}

// The first press moves by 8 and further presses by 16 until a key goes up: 100 to 108, then to
// 124. The step is shared by all directions. Numpad 8 pressed while numpad 4 is down moves 16,
// from 100 to 84, and releasing the left arrow, which was not the key held, still brings the step
// back to 8, so the last press goes from 84 to 92.
TEST(Keys, ArrowsMoveThePointerEightThenSixteenWhileHeld) {
  Harness h;
  StartLooping(h, mode::kPlay);
  h.Input(MsgKind::MouseMove, 0, PackPoint(100, 100));
  struct Step {
    MsgKind kind;
    uint32_t key;
    int x, y;
  };
  const Step kSteps[] = {
      {MsgKind::KeyDown, vk::kRight, 108, 100},      {MsgKind::KeyDown, vk::kRight, 124, 100},  // a repeat
      {MsgKind::KeyUp, vk::kRight, 124, 100},        {MsgKind::KeyDown, vk::kNumpad0 + 2, 124, 108},
      {MsgKind::KeyUp, vk::kNumpad0 + 2, 124, 108},  {MsgKind::KeyDown, vk::kUp, 124, 100},
      {MsgKind::KeyUp, vk::kUp, 124, 100},           {MsgKind::KeyDown, vk::kNumpad0 + 4, 116, 100},
      {MsgKind::KeyDown, vk::kNumpad0 + 8, 116, 84}, {MsgKind::KeyUp, vk::kLeft, 116, 84},
      {MsgKind::KeyDown, vk::kDown, 116, 92},
  };
  for (const Step& s : kSteps) {
    h.Input(s.kind, s.key);
    Point p = h.platform.PointerPos();
    EXPECT_EQ(p.x, s.x) << "key " << s.key;
    EXPECT_EQ(p.y, s.y) << "key " << s.key;
  }
}

// Of these modes only 5 takes up the key. Losing the focus must clear CtrlSkip, because the key's
// release may then go to another window and the skip would never end.
TEST(Keys, CtrlSkipsOnlyWhilePlaying) {
  for (int32_t m : {0, 1, 5, 12}) {
    Harness h;
    StartLooping(h, m);
    h.Input(MsgKind::KeyDown, vk::kControl);
    EXPECT_EQ(h.e.core.CtrlSkip, m == 5 ? 1 : 0) << m;
    h.Input(MsgKind::KillFocus);
    EXPECT_EQ(h.e.core.CtrlSkip, 0);
  }
}

TEST(Keys, SpaceDoesNothingWithoutAFramedPage) {
  Harness h;
  StartLooping(h, mode::kPlay);
  h.Key(vk::kSpace);
  EXPECT_EQ(h.e.text.TextFlg, 0);
  EXPECT_EQ(h.Count("NotImplemented"), 0);
}

// Virtual key codes of letters equal their capital ASCII codes, so 'k' is sent as 'K'. The sum
// holds for lower-case a to z only.
void Type(Harness& h, const char* word) {
  for (const char* c = word; *c; ++c) h.Key(static_cast<uint32_t>(*c - 'a' + 'A'));
}

TEST(DebugMode, TheWordAsksToSwitchOnAndThenOff) {
  Harness h;
  StartLooping(h, mode::kPlay);
  Type(h, "akwyx");
  // The stray first letter stays in the trail and does no harm: the question comes once the last
  // five letters typed are the word.
  EXPECT_EQ(std::string(h.e.shell.KeyTrail), "akwyx");
  EXPECT_EQ(h.Count("MessageBox"), 0);
  // The answer must be queued before the last letter, since the question is asked while that key
  // is being handled.
  h.platform.QueueAnswer(mb::kIdYes);
  Type(h, "h");
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"デバッグ・モードをＯＮにしますか？\"");
  EXPECT_EQ(JsonField(boxes[0], "style"), "52");
  EXPECT_EQ(h.e.core.DebugMode, 1);
  EXPECT_TRUE(h.files.Get("debug.log").has_value());

  h.platform.QueueAnswer(mb::kIdNo);
  Type(h, "kwyxh");
  EXPECT_EQ(JsonField(h.Calls("MessageBox").at(1), "text"), "\"デバッグ・モードをＯＦＦにしますか？\"");
  EXPECT_EQ(h.e.core.DebugMode, 1) << "No changes nothing";
  h.platform.QueueAnswer(mb::kIdYes);
  Type(h, "kwyxh");
  EXPECT_EQ(h.e.core.DebugMode, 0);
  EXPECT_EQ(h.e.core.DebugLog, 0);
}

// The mode and its log are separate states. The two steps pass a WaitClick, which writes traces
// when the log is open, so a missing file shows that DebugLog at 0 holds them back.
TEST(DebugMode, ALogThatCannotBeOpenedLeavesTheModeOnWithoutTraces) {
  Harness h;
  h.files.FailWrites("debug.log");
  h.Script("quill.plt", {"a page", "", "WaitClick", "end"});
  h.Start();
  h.platform.QueueAnswer(mb::kIdYes);
  Type(h, "kwyxh");
  EXPECT_EQ(h.e.core.DebugMode, 1);
  EXPECT_EQ(h.e.core.DebugLog, 0);
  h.Steps(2);
  EXPECT_FALSE(h.files.Get("debug.log").has_value());
}

TEST(ClickWait, WaitsForAClickThatRestartsTheScriptAndGraysSaveAgain) {
  Harness h;
  h.Script("quill.plt", {"a page", "", "WaitClick", "SetFlag( 1 )", "end"});
  h.Start();
  h.platform.QueueAnswer(mb::kIdYes);
  Type(h, "kwyxh");  // with the debug log open
  // The first step shows the page and the second runs WaitClick, which stops the script's timer
  // and allows saving.
  h.Steps(2);
  EXPECT_EQ(h.e.core.ClickWaiting, 1);
  EXPECT_EQ(h.e.script.ActiveTimer, 0);
  for (uint32_t id = cmd::kSave1; id < cmd::kSave1 + 5; ++id) EXPECT_FALSE(h.platform.FindMenuItem(id)->grayed);
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kLoad1)->grayed);
  h.Run(5000);
  EXPECT_EQ(h.e.flag.flags[1], 0) << "no line is read until the click";
  h.Key(vk::kReturn);
  EXPECT_EQ(h.e.core.ClickWaiting, 0);
  EXPECT_EQ(h.e.script.ActiveTimer, 1);
  h.Steps(1);
  EXPECT_EQ(h.e.flag.flags[1], 1);
  // The whole log is compared, so another trace written anywhere on this path makes the test fail.
  EXPECT_EQ(*h.files.Get("debug.log"),
            test::Sjis("WaitClickがActiveTimerを削除しました。\nWaitClickがMouseTimerをセットするかも。\n\n"));
}

// Either reason is enough alone: Ctrl held with the message wait on, or the wait off without Ctrl.
// The four steps are SetMode, the page, WaitClick and SetFlag, so flag 1 is set only if WaitClick
// did not stop the script.
TEST(ClickWait, CtrlOrNoMessageWaitGoesStraightOn) {
  for (bool ctrl : {true, false}) {
    Harness h;
    h.Script("quill.plt", {"SetMode( PLAY )", "a page", "", "WaitClick", "SetFlag( 1 )", "end"});
    h.Start();
    if (!ctrl) h.e.settings.MsgWait = 0;
    h.Steps(1);
    // Ctrl comes after the first step because it counts only while playing, and that step sets the
    // mode.
    if (ctrl) h.Input(MsgKind::KeyDown, vk::kControl);
    h.Steps(3);
    EXPECT_EQ(h.e.core.ClickWaiting, 0) << ctrl;
    EXPECT_EQ(h.e.flag.flags[1], 1) << ctrl;
  }
}

TEST(Window, MoveAndPaletteMessages) {
  Harness h;
  StartLooping(h, mode::kPlay);
  h.Input(MsgKind::Move);
  EXPECT_EQ(h.e.core.RefreshOnly, 0) << "the repaint that the move asked for cleared it again";
  EXPECT_EQ(h.platform.update_region().right, 0);
  h.e.graphics.hGPal = true;
  h.Input(MsgKind::QueryNewPalette);
  EXPECT_EQ(h.e.core.RefreshOnly, 1);
  // Cleared by hand, since the message before left it at 1 and would hide what the next two do.
  h.e.core.RefreshOnly = 0;
  h.Input(MsgKind::PaletteChanged, 1);  // this window changed it: ignored
  EXPECT_EQ(h.e.core.RefreshOnly, 0);
  h.Input(MsgKind::PaletteChanged, 0);
  EXPECT_EQ(h.e.core.RefreshOnly, 1);
}

}  // namespace
}  // namespace quillo
