// Going back on small scripts of our own: the history's return mark, the
// ring's bound, the waits that cannot come back exactly, and what a click
// at a restored wait does to the pages after it.

#include "rollback/rollback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/history_view.h"
#include "resources/menu.h"
#include "support/framed_story.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;

void Play(Harness& h, const std::vector<std::string>& lines) { test::PlayFramed(h, lines); }
std::vector<std::string> Pages(int n) { return test::NumberedPages(n); }
using test::ClickThrough;

// The first line of the page in the window, without its line end.
std::string PageText(const Harness& h) {
  std::string line = h.e.text.PageLineCount > 0 ? h.e.text.PageLines[0] : "";
  return line.substr(0, line.find_first_of("\r\n"));
}

int Refusals(const Harness& h, const std::string& call, const std::string& why) {
  int n = 0;
  for (const std::string& line : h.Calls(call)) n += line.find("\"refused\":\"" + why + "\"") != std::string::npos;
  return n;
}

TEST(Rollback, TheHistorysReturnMarkGoesBackToThatPage) {
  Harness h;
  Play(h, Pages(5));
  ClickThrough(h, 4);
  ASSERT_EQ(PageText(h), "page 5");
  std::vector<HistoryPage> pages = PagesWithReturnMarks(h.e);
  ASSERT_EQ(pages.size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(pages[i].can_return) << i;
  EXPECT_FALSE(pages[4].can_return) << "the page that stands now";
  HistoryView view(pages);
  int y = -1;
  for (const HistoryView::Placed& p : view.placed()) {
    if (p.page == 1) y = p.top + 4;
  }
  ASSERT_GE(y, 0);
  const uint32_t at = PackPoint(320, 200), mark = PackPoint(HistoryView::kReturnLeft + 4, y);
  h.platform.PostInput(Message{MsgKind::MouseWheel, 1, at});
  h.platform.PostInput(Message{MsgKind::LButtonDown, 1, mark});
  h.platform.PostInput(Message{MsgKind::LButtonUp, 0, mark});
  h.platform.Pump();
  EXPECT_EQ(PageText(h), "page 2");
  EXPECT_EQ(h.e.history.pages.size(), 2u) << "the pages after it are undone";
  EXPECT_EQ(h.e.core.ClickWaiting, 1);
  ASSERT_EQ(h.Calls("GoBack").size(), 1u);
  EXPECT_EQ(test::JsonField(h.Calls("GoBack")[0], "to"), "1");
  // And PageDown comes forward again, page after page, to the present one.
  for (int i = 0; i < 3; ++i) h.Key(vk::kNext);
  EXPECT_EQ(PageText(h), "page 5");
  EXPECT_EQ(h.e.history.pages.size(), 5u);
}

TEST(Rollback, GoingBackReachesAsFarAsTheHistorysLengthAndNoFurther) {
  Harness h;
  constexpr int kPages = 230;
  Play(h, Pages(kPages));
  ClickThrough(h, kPages - 1);
  ASSERT_EQ(PageText(h), "page " + std::to_string(kPages));
  for (int i = 0; i < kPages + 20; ++i) h.Key(vk::kPrior);
  EXPECT_EQ(h.e.rollback.snapshots, kMinHistoryPages);
  EXPECT_EQ(h.e.rollback.position, 0);
  EXPECT_EQ(PageText(h), "page " + std::to_string(kPages - kMinHistoryPages + 1));
  EXPECT_EQ(Refusals(h, "GoBack", "no earlier wait"), kPages + 20 - (kMinHistoryPages - 1));
}

TEST(Rollback, AWaitWithASoundEffectMidWayIsNotGoneBackTo) {
  Harness h;
  h.files.Put("fx.wav", test::WaveFile(8, 8 * 20000));  // 20 seconds
  Play(h, {"Wave( fx.wav )", "page 1", "", "WaitClick", "page 2", "", "WaitClick"});
  ClickThrough(h, 1);
  ASSERT_EQ(PageText(h), "page 2");
  ::testing::internal::CaptureStderr();
  h.Key(vk::kPrior);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(PageText(h), "page 2") << "the game stays where it is";
  EXPECT_EQ(Refusals(h, "GoBack", "not exact"), 1);
  EXPECT_NE(said.find("cannot go back to that page exactly"), std::string::npos) << said;
}

TEST(Rollback, AClickAtAWaitGoneBackToGoesOnAndDropsTheWaitsAfterIt) {
  Harness h;
  Play(h, Pages(6));
  ClickThrough(h, 4);
  h.Key(vk::kPrior);
  h.Key(vk::kPrior);
  ASSERT_EQ(PageText(h), "page 3");
  ClickThrough(h, 1);
  EXPECT_EQ(PageText(h), "page 4");
  EXPECT_EQ(h.e.rollback.position, -1);
  EXPECT_EQ(h.e.rollback.snapshots, 3) << "pages 1 to 3";
  h.Key(vk::kNext);
  EXPECT_EQ(PageText(h), "page 4");
  EXPECT_EQ(Refusals(h, "GoForward", "no later wait"), 1);
}

TEST(Rollback, AfterALoadPageUpGoesBackToThePageLeftForIt) {
  Harness h;
  Play(h, Pages(6));
  ClickThrough(h, 1);
  // Saved at page 2, played on to page 5, gone back to page 3, then the save loaded.
  h.platform.QueueChoice(cmd::kSave1);
  h.platform.QueueAnswer(mb::kIdYes);
  h.RightClick(300, 200);
  h.Click(320, 200);  // the pop-up menu's mode ends
  ClickThrough(h, 3);
  ASSERT_EQ(PageText(h), "page 5");
  h.Key(vk::kPrior);
  h.Key(vk::kPrior);
  ASSERT_EQ(PageText(h), "page 3");
  h.platform.QueueChoice(cmd::kLoad1);
  h.platform.QueueAnswer(mb::kIdYes);
  h.RightClick(300, 200);
  h.Steps(1000);
  std::string loaded = PageText(h);
  ASSERT_EQ(h.e.core.ClickWaiting, 1) << loaded;
  h.Key(vk::kPrior);
  EXPECT_EQ(PageText(h), "page 3") << "the wait the load left, not one the going back had passed";
  h.Key(vk::kNext);
  EXPECT_EQ(PageText(h), loaded);
  h.Key(vk::kNext);
  EXPECT_EQ(Refusals(h, "GoForward", "no later wait"), 1) << "pages 4 and 5 are gone";
}

TEST(Rollback, GoingBackEndsAutoAdvanceAndCtrlSkipping) {
  Harness h;
  Play(h, Pages(3));
  ClickThrough(h, 1);
  h.Key(vk::kGamepadY);
  ASSERT_EQ(h.e.core.AutoAdvance, 1);
  h.Key(vk::kGamepadView);
  EXPECT_EQ(h.e.core.AutoAdvance, 0);
  EXPECT_EQ(PageText(h), "page 1") << "the View button goes back as PageUp does";
  EXPECT_FALSE(h.platform.TimerRunning(timer::kAutoAdvance));
}

TEST(Rollback, GoingBackEndsSkippingAndTheHeldTriggerDoesNotSkipTheRestoredPage) {
  Harness h;
  Play(h, Pages(4));
  ClickThrough(h, 2);
  ASSERT_EQ(PageText(h), "page 3");
  h.platform.PostInput(Message{MsgKind::KeyDown, vk::kGamepadLeftTrigger, 1});
  h.platform.Pump();
  h.Steps(1000);
  ASSERT_EQ(PageText(h), "page 3") << "an unread page stops skipping";
  h.Key(vk::kPrior);
  h.Steps(1000);
  EXPECT_EQ(PageText(h), "page 2") << "the page gone back to waits, read as it is";
  EXPECT_FALSE(h.e.reading.skipping);
  EXPECT_EQ(h.e.core.ClickWaiting, 1);
}

}  // namespace
}  // namespace quillo
