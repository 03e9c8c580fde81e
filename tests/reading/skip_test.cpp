// Skipping read text: Tab and the controller's left trigger, where it
// stops by itself, and Ctrl, which now also ends a page that waits.

#include "reading/skip.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "graphics/x256.h"
#include "reading/reading_fixture.h"
#include "shell/state_dump.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// Pages, a choice that waits, and a page after it.
const std::vector<std::string> kStory = [] {
  std::vector<std::string> lines = test::Pages({"いち", "に", "さん", "し"});
  for (const char* l : {"menu(0000FF,000000,FF0000,000000)", "     100,100 - 200,150  AFTER___ one", "}", "AFTER___",
                        "あと", "", "WaitClick"}) {
    lines.push_back(l);
  }
  return lines;
}();

// The marks of a run that read the first `pages` pages of kStory.
std::optional<std::string> MarksOfFirst(int pages) {
  Harness h;
  test::PlayStory(h, kStory);
  return test::ReadAndClose(h, pages);
}

std::string LastSkip(const Harness& h, std::string_view key) {
  std::vector<std::string> notes = h.Calls("Skip");
  return notes.empty() ? "" : JsonField(notes.back(), key);
}

TEST(Skip, TabDuringAReadPagesWaitEndsItAndSkippingStopsAtTheFirstUnreadPage) {
  Harness h;
  test::PlayStory(h, kStory, MarksOfFirst(2));
  test::UntilWaiting(h);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
  h.Key(vk::kTab);
  EXPECT_EQ(h.e.core.ClickWaiting, 0) << "the read page's wait ended at once";
  EXPECT_TRUE(h.e.reading.skipping);
  EXPECT_EQ(JsonField(h.Calls("SkipMark").back(), "shown"), "true");
  test::UntilWaiting(h);
  // The second page went by without its wait; the third, unread, waits.
  EXPECT_EQ(h.Pages().size(), 3u);
  EXPECT_EQ(h.e.core.ClickWaiting, 1);
  EXPECT_FALSE(h.e.reading.skipping);
  EXPECT_EQ(LastSkip(h, "why"), "\"unread page\"");
  EXPECT_EQ(JsonField(h.Calls("SkipMark").back(), "shown"), "false");
}

TEST(Skip, NeverPassesAChoiceReadOrNot) {
  struct Case {
    const char* what;
    bool skip_unread;
    int read;
  };
  const Case kCases[] = {{"every page read", false, 4}, {"skip_unread, nothing read", true, 0}};
  for (const Case& c : kCases) {
    Harness h;
    test::PlayStory(h, kStory, c.read ? MarksOfFirst(c.read) : std::nullopt);
    h.e.settings.player.skip_unread = c.skip_unread;
    test::UntilWaiting(h);
    h.Key(vk::kTab);
    h.Run(60000);
    EXPECT_NE(h.e.choice.MenuCount, 0) << c.what << ": the choice waits";
    EXPECT_EQ(h.Pages().size(), 4u) << c.what << ": every page before it went by";
    EXPECT_FALSE(h.e.reading.skipping) << c.what;
    EXPECT_EQ(LastSkip(h, "why"), "\"choice\"") << c.what;
  }
}

TEST(Skip, AMessageBoxStopsIt) {
  Harness h;
  test::PlayStory(h, test::Pages({"いち", "に", "さん", "し", "ご", "ろく", "なな", "はち"}));
  h.e.settings.player.skip_unread = true;
  test::UntilWaiting(h);
  h.Key(vk::kTab);
  ASSERT_TRUE(h.e.reading.skipping);
  // The debug word's question, typed while the pages go by.
  for (char c : std::string("KWYXH")) h.Key(static_cast<uint32_t>(c));
  ASSERT_EQ(h.Count("MessageBox"), 1);
  h.Steps(1);
  EXPECT_FALSE(h.e.reading.skipping);
  EXPECT_EQ(LastSkip(h, "why"), "\"message box\"");
}

TEST(Skip, ItDoesNotStartOnTheTitleScreens) {
  Harness h;
  for (const char* name : {"mmenu1.bmp", "mmenu2.bmp", "mmenu3.bmp", "mmenu4.bmp", "mmenu5.bmp"}) {
    std::vector<uint8_t> picture = EncodeX256(640, 480, {0x10, 0x20, 0x30}, std::vector<uint8_t>(640 * 480, 0), true);
    h.files.Put(name, std::string(picture.begin(), picture.end()));
  }
  h.Script("quill.plt", {"SetMode( MMENU )", "MainMenu"});
  h.Start();
  h.Steps(5);
  ASSERT_EQ(h.e.core.EngineMode, mode::kMainMenu);
  h.Key(vk::kTab);
  EXPECT_FALSE(h.e.reading.skipping);
  EXPECT_EQ(LastSkip(h, "on"), "false");
  EXPECT_EQ(LastSkip(h, "why"), "\"title\"");
  EXPECT_EQ(h.Count("SkipMark"), 0);
}

TEST(Skip, TurnedOnWhileAnUnreadPageWaitsItStopsThereAtOnce) {
  Harness h;
  test::PlayStory(h, kStory);
  test::UntilWaiting(h);
  h.Key(vk::kTab);
  EXPECT_EQ(h.e.core.ClickWaiting, 1);
  EXPECT_FALSE(h.e.reading.skipping);
  EXPECT_EQ(LastSkip(h, "on"), "false");
  EXPECT_EQ(LastSkip(h, "why"), "\"unread page\"");
}

TEST(Skip, TabAgainStopsIt) {
  Harness h;
  test::PlayStory(h, kStory);
  h.e.settings.player.skip_unread = true;
  h.Key(vk::kTab);
  EXPECT_TRUE(h.e.reading.skipping);
  h.Key(vk::kTab);
  EXPECT_FALSE(h.e.reading.skipping);
  EXPECT_EQ(LastSkip(h, "why"), "\"tab\"");
}

TEST(Skip, TheLeftTriggerSkipsWhileItIsHeld) {
  Harness h;
  test::PlayStory(h, kStory, MarksOfFirst(4));
  test::UntilWaiting(h);
  h.Input(MsgKind::KeyDown, vk::kGamepadLeftTrigger, 1);
  EXPECT_TRUE(h.e.reading.skipping);
  EXPECT_EQ(h.e.core.ClickWaiting, 0);
  h.Steps(2);
  h.Input(MsgKind::KeyUp, vk::kGamepadLeftTrigger, 0xC0000001u);
  EXPECT_FALSE(h.e.reading.skipping);
  EXPECT_EQ(LastSkip(h, "why"), "\"trigger released\"");
  test::UntilWaiting(h);
  EXPECT_EQ(h.e.core.ClickWaiting, 1) << "a read page waits again once the trigger is let go";
  EXPECT_LT(h.Pages().size(), 4u);
}

TEST(Skip, HeldTheTriggerSkipsOnAfterTheChoiceHasWaited) {
  std::vector<std::string> story = test::Pages({"いち", "に"});
  for (const char* l : {"menu(0000FF,000000,FF0000,000000)", "     100,100 - 200,150  AFTER___ one", "}", "AFTER___"}) {
    story.push_back(l);
  }
  for (const std::string& l : test::Pages({"さん", "し"})) story.push_back(l);
  // The menus' point of the pointer is 15 right and 8 down of the system's.
  auto take_the_choice = [](Harness& h) {
    h.Click(150 - 15, 125 - 8);
    test::UntilWaiting(h);
  };
  Harness first;
  test::PlayStory(first, story);
  test::UntilWaiting(first);
  first.Click(320, 240);
  test::UntilWaiting(first);
  first.Click(320, 240);
  test::UntilWaiting(first);
  ASSERT_NE(first.e.choice.MenuCount, 0);
  take_the_choice(first);
  std::optional<std::string> marks = test::ReadAndClose(first, 2);

  Harness h;
  test::PlayStory(h, story, marks);
  test::UntilWaiting(h);
  h.Input(MsgKind::KeyDown, vk::kGamepadLeftTrigger, 1);
  test::UntilWaiting(h);
  EXPECT_NE(h.e.choice.MenuCount, 0) << "the choice waits";
  EXPECT_EQ(LastSkip(h, "why"), "\"choice\"");
  take_the_choice(h);
  // The two pages after it went by without a click, to the script's last line.
  EXPECT_EQ(h.Pages().size(), 5u);
  EXPECT_TRUE(h.e.reading.skipping);
  EXPECT_EQ(LastSkip(h, "why"), "\"trigger\"");
  EXPECT_EQ(h.Count("Skip"), 3) << "on, off at the choice, on again after it";
}

TEST(Skip, SkipUnreadPassesUnreadPages) {
  Harness h;
  test::PlayStory(h, kStory);
  h.e.settings.player.skip_unread = true;
  test::UntilWaiting(h);
  h.Key(vk::kTab);
  EXPECT_EQ(h.e.core.ClickWaiting, 0);
  test::UntilWaiting(h);
  EXPECT_EQ(h.Pages().size(), 4u);
  EXPECT_NE(h.e.choice.MenuCount, 0);
}

TEST(Skip, OnlyOneOfSkippingAndAutoAdvanceRuns) {
  Harness h;
  test::PlayStory(h, kStory);
  h.e.settings.player.skip_unread = true;
  h.Key(vk::kGamepadY);
  ASSERT_EQ(h.e.core.AutoAdvance, 1);
  h.Key(vk::kTab);
  EXPECT_TRUE(h.e.reading.skipping);
  EXPECT_EQ(h.e.core.AutoAdvance, 0) << "skipping turned auto-advance off";
  h.Key(vk::kGamepadY);
  EXPECT_EQ(h.e.core.AutoAdvance, 1);
  EXPECT_FALSE(h.e.reading.skipping) << "auto-advance turned skipping off";
  EXPECT_EQ(LastSkip(h, "why"), "\"auto-advance\"");
}

TEST(Skip, CtrlPressedWhileAPageWaitsEndsTheWait) {
  Harness h;
  test::PlayStory(h, test::Pages({"いち", "に", "さん", "し", "ご", "ろく", "なな", "はち"}));
  test::UntilWaiting(h);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
  h.Input(MsgKind::KeyDown, vk::kControl, 1);
  EXPECT_EQ(h.e.core.ClickWaiting, 0);
  h.Steps(6);
  EXPECT_GE(h.Pages().size(), 3u) << "held, Ctrl skips on as before";
  ASSERT_LT(h.Pages().size(), 8u);
  h.Input(MsgKind::KeyUp, vk::kControl, 0xC0000001u);
  EXPECT_EQ(h.e.core.CtrlSkip, 0);
  test::UntilWaiting(h);
  EXPECT_EQ(h.e.core.ClickWaiting, 1);
}

TEST(Skip, TheStateDumpShowsTheMarksAndTheSwitch) {
  Harness h;
  test::PlayStory(h, kStory, MarksOfFirst(2));
  test::UntilWaiting(h);
  h.Key(vk::kTab);
  nlohmann::json dump = nlohmann::json::parse(DumpState(h.e));
  EXPECT_EQ(dump["ReadMarks"], 2);
  EXPECT_EQ(dump["Skip"], true);
  EXPECT_EQ(dump["PlayerSettings"]["skip_unread"], false);
}

}  // namespace
}  // namespace quillo
