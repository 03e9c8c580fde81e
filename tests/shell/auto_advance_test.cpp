// Auto-advance: a click wait that ends by itself once the page's voice has
// finished and its reading time has passed; the controls that turn it on
// and off; the waits it never ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/click_wait.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// A wave file of `ms` milliseconds (8000 Hz, 8-bit mono).
std::string Voice(int ms) { return test::WaveFile(8, static_cast<size_t>(ms) * 8); }

// Plays short scripts up to a click wait and measures in virtual time when auto-advance ends it,
// or checks that it does not. Play frames the given lines with play mode, a message window and a
// final `end`, converts them to Shift-JIS, stores them as quill.plt and starts the engine, so
// voice files must be stored before it is called. Tests then switch auto-advance with Y, F3 or
// SetAutoAdvance, run to the wait with UntilWaiting and time it with UntilTheWaitEnds. The
// AutoAdvance trace entries tell a wait that ended by itself from one that a click ended.
void Play(Harness& h, const std::vector<std::string>& lines) {
  std::string text;
  for (std::string l : {"SetMode( PLAY )", "DrawSw( 0 )", "MesWindowCreate( w )",
                        "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )"}) {
    text += std::string(l) + "\r\n";
  }
  for (const std::string& l : lines) text += test::Sjis(l) + "\r\n";
  text += "end\r\n";
  h.files.Put("quill.plt", text);
  h.Start();
}

// Runs until the script waits for input.
void UntilWaiting(Harness& h) { h.Steps(1000); }

// Advances in small steps until the click wait ends; the virtual time it took.
uint64_t UntilTheWaitEnds(Harness& h, uint64_t most) {
  // Time moves in runs of 10 ms, so the result can overshoot the real end by part of a run;
  // callers allow 20 ms for it. A wait that never ends gives a result of at least `most`, and one
  // that is already over gives 0.
  uint64_t start = h.platform.now();
  while (h.e.core.ClickWaiting && h.platform.now() - start < most) h.Run(10);
  return h.platform.now() - start;
}

TEST(AutoAdvance, EndsAClickWaitOnceTheVoiceHasFinishedAndTheReadingTimeHasPassed) {
  Harness h;
  h.files.Put("v.SAY", Voice(3000));
  Play(h, {"Wave( v.SAY )", "あいうえお", "", "WaitClick", "かきく", "", "WaitClick", "WaitClick"});
  // Y is pressed before any wait exists: the switch stays on while the script runs and applies to
  // the waits it reaches later.
  h.Key(vk::kGamepadY);
  EXPECT_EQ(h.e.core.AutoAdvance, 1);
  UntilWaiting(h);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
  // The voice started two steps (100 ms) before the wait: 2900 ms of it are
  // left, then the pause after it. The page alone would stand 1200 ms.
  uint64_t took = UntilTheWaitEnds(h, 10000);
  // The lower bound proves that the voice was waited for, the upper one that the page's own
  // reading time was not added on top.
  EXPECT_GE(took, 2900u + kAfterVoiceMillis);
  EXPECT_LE(took, 2900u + kAfterVoiceMillis + 20);
  EXPECT_EQ(h.e.text.TextFlg, 0) << "the page went as a click takes it";
  UntilWaiting(h);
  ASSERT_EQ(h.Pages().size(), 2u);
  // Without a voice: the reading time of six bytes at speed 5.
  took = UntilTheWaitEnds(h, 10000);
  EXPECT_GE(took, ReadingMillis(6, 5));
  EXPECT_LE(took, ReadingMillis(6, 5) + 20);
  // One entry for each of the two waits that ended by themselves; the third WaitClick has not been
  // timed.
  EXPECT_EQ(h.Count("AutoAdvance"), 2);
}

TEST(AutoAdvance, TheSpeedShortensTheReadingTime) {
  for (int speed : {1, 10}) {
    Harness h;
    // Ten double-byte characters make the 20 bytes given to ReadingMillis below; CR LF is not
    // counted.
    Play(h, {"あいうえおかきくけこ", "", "WaitClick", "WaitClick"});
    h.e.settings.player.auto_speed = speed;
    h.Key(vk::kGamepadY);
    UntilWaiting(h);
    uint64_t took = UntilTheWaitEnds(h, 60000);
    EXPECT_GE(took, ReadingMillis(20, speed)) << speed;
    EXPECT_LE(took, ReadingMillis(20, speed) + 20) << speed;
  }
  // Compares the two times directly, since the loop would also pass if ReadingMillis ignored the
  // speed.
  EXPECT_GT(ReadingMillis(20, 1), ReadingMillis(20, 10));
}

TEST(AutoAdvance, AnyClickKeyOrMenuTurnsItOffButYSwitchesItAndF1ShowsIt) {
  struct Case {
    const char* what;
    std::vector<Message> input;
    // Serves twice: as the expected AutoAdvance value and as the expected state of the mark on the
    // screen.
    int on_after;
  };
  const Case kCases[] = {
      {"a click", {{MsgKind::LButtonDown, 1, PackPoint(10, 10)}, {MsgKind::LButtonUp, 0, PackPoint(10, 10)}}, 0},
      {"a key", {{MsgKind::KeyDown, 'A', 1}, {MsgKind::KeyUp, 'A', 0}}, 0},
      {"Ctrl", {{MsgKind::KeyDown, vk::kControl, 1}, {MsgKind::KeyUp, vk::kControl, 0}}, 0},
      {"the right button", {{MsgKind::RButtonDown, 2, PackPoint(10, 10)}}, 0},
      {"a menu command", {{MsgKind::Command, 40013, 0}}, 0},
      {"Y again", {{MsgKind::KeyDown, vk::kGamepadY, 1}, {MsgKind::KeyUp, vk::kGamepadY, 0}}, 0},
      {"F1", {{MsgKind::KeyDown, vk::kF1, 1}, {MsgKind::KeyUp, vk::kF1, 0}}, 1},
      {"a pointer move", {{MsgKind::MouseMove, 0, PackPoint(50, 50)}}, 1},
      {"the wheel", {{MsgKind::MouseWheel, 1, PackPoint(50, 50)}}, 1},
  };
  for (const Case& c : kCases) {
    Harness h;
    Play(h, {"あ", "", "WaitClick"});
    h.Key(vk::kGamepadY);
    ASSERT_EQ(h.e.core.AutoAdvance, 1);
    // Key cases send the press and the release. "Y again" must end at 0, so the release may not
    // switch it a second time.
    for (const Message& m : c.input) h.Input(m.kind, m.wparam, m.lparam);
    EXPECT_EQ(h.e.core.AutoAdvance, c.on_after) << c.what;
    std::vector<std::string> marks = h.Calls("AutoAdvanceMark");
    // The last mark entry has to agree with the flag, or the player would see a state that no
    // longer holds.
    EXPECT_EQ(JsonField(marks.back(), "shown"), c.on_after ? "true" : "false") << c.what;
  }
}

TEST(AutoAdvance, NeverEndsAChoiceOrAWaitUnderThePopUpMenu) {
  Harness h;
  h.Script("quill.plt", {"SetMode( PLAY )", "menu(0000FF,000000,FF0000,000000)", "     100,100 - 200,150  FIRST___ one",
                         "}", "FIRST___", "end"});
  h.Start();
  h.Key(vk::kGamepadY);
  // A full minute, far longer than the page waits in these tests last, so a choice that could time
  // out would have done so.
  h.Run(60000);
  EXPECT_NE(h.e.choice.MenuCount, 0) << "the choice still waits";
  EXPECT_EQ(h.Count("AutoAdvance"), 0);

  // The pop-up menu's loop: the wait is held while it is open.
  Harness p;
  Play(p, {"あ", "", "WaitClick", "い", "", "WaitClick"});
  UntilWaiting(p);
  SetAutoAdvance(p.e, true);
  // The mode is set by hand in place of opening the menu. The 10 seconds that follow are the limit
  // within which the other tests see a short page end.
  p.e.core.EngineMode = mode::kPopup;
  p.Run(10000);
  EXPECT_EQ(p.e.core.ClickWaiting, 1);
}

TEST(AutoAdvance, TurnedOnDuringAWaitCountsThePageFromThen) {
  Harness h;
  Play(h, {"あいう", "", "WaitClick", "WaitClick"});
  UntilWaiting(h);
  // Five seconds pass with auto-advance off. Were they counted as reading time, the wait would end
  // right after the key and miss the lower bound below.
  h.Run(5000);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
  h.Key(vk::kGamepadY);
  uint64_t took = UntilTheWaitEnds(h, 10000);
  // Timing starts after Key has returned, so the measured span may fall slightly short of the full
  // reading time; hence the 10 ms taken off.
  EXPECT_GE(took, ReadingMillis(6, 5) - 10);
  EXPECT_LE(took, ReadingMillis(6, 5) + 20);
}

TEST(AutoAdvance, F3SwitchesItAndStillCountsTowardTheTypedWord) {
  Harness h;
  Play(h, {"あ", "", "WaitClick", "い", "", "WaitClick"});
  UntilWaiting(h);
  h.Key(vk::kF3);
  EXPECT_EQ(h.e.core.AutoAdvance, 1);
  EXPECT_EQ(h.e.shell.KeyTrail[4], 'r') << "F3 is the key code of the letter r";
  // F3 was pressed in the middle of a wait, and that same wait ends without a click; the second F3
  // then switches it off.
  UntilTheWaitEnds(h, 10000);
  EXPECT_EQ(h.Count("AutoAdvance"), 1) << "the page ended by itself";
  h.Key(vk::kF3);
  EXPECT_EQ(h.e.core.AutoAdvance, 0);
}

// A page, a picture menu of two entries, and a page after each choice.
void PlayChoice(Harness& h) {
  // Both branches hold a page of three characters, and a second WaitClick after it keeps the
  // script from running on once the page's wait has ended.
  Play(h, {"menu(0000FF,000000,FF0000,000000)", "     100,100 - 200,150  FIRST___ one",
           "     300,100 - 400,150  SECOND__ two", "}", "FIRST___", "あいう", "", "WaitClick", "WaitClick", "SECOND__",
           "かきく", "", "WaitClick", "WaitClick"});
}

TEST(AutoAdvance, StaysOnWhenAClickOrEnterTakesAChoiceAndTheNextPageEndsByItself) {
  struct Case {
    const char* what;
    std::vector<Message> input;
  };
  const Case kCases[] = {
      {"a click", {{MsgKind::LButtonDown, 1, PackPoint(150, 120)}, {MsgKind::LButtonUp, 0, PackPoint(150, 120)}}},
      {"Enter", {{MsgKind::KeyDown, vk::kReturn, 1}, {MsgKind::KeyUp, vk::kReturn, 0}}},
  };
  for (const Case& c : kCases) {
    Harness h;
    PlayChoice(h);
    h.Key(vk::kF3);
    h.Run(5000);
    ASSERT_NE(h.e.choice.MenuCount, 0) << c.what << ": the choice waits for the player";
    // Enter carries no position, so the pointer is first moved into the first entry's rectangle
    // (100,100 to 200,150); the click case uses the same point.
    h.Input(MsgKind::MouseMove, 0, PackPoint(150, 120));
    for (const Message& m : c.input) h.Input(m.kind, m.wparam, m.lparam);
    EXPECT_EQ(h.e.choice.MenuCount, 0) << c.what << ": the choice was taken";
    // Elsewhere a click or a key switches auto-advance off; input that takes a choice is the
    // exception.
    EXPECT_EQ(h.e.core.AutoAdvance, 1) << c.what;
    UntilWaiting(h);
    ASSERT_EQ(h.e.core.ClickWaiting, 1) << c.what;
    UntilTheWaitEnds(h, 10000);
    EXPECT_EQ(h.e.core.ClickWaiting, 0) << c.what << ": the page after the choice ended by itself";
    // A count of one belongs to the page after the choice; the choice itself, left waiting for 5
    // seconds, added none.
    EXPECT_EQ(h.Count("AutoAdvance"), 1) << c.what;
  }
}

TEST(AutoAdvance, AClickBesideTheChoicesEndsItAndTheChoiceStillWaits) {
  Harness h;
  PlayChoice(h);
  h.Key(vk::kF3);
  h.Run(5000);
  // The point (600, 400) lies outside both entries, which end at x 400 and y 150, so this click
  // counts as an ordinary one.
  h.Click(600, 400);
  EXPECT_NE(h.e.choice.MenuCount, 0);
  EXPECT_EQ(h.e.core.AutoAdvance, 0);
}

}  // namespace
}  // namespace quillo
