// The text history: what it keeps of every page, and the mouse wheel, Esc,
// a click and the right button that open and close it over a held script.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/history_view.h"
#include "support/framed_story.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// A wave file of `ms` milliseconds (8000 Hz, 8-bit mono).
std::string Voice(int ms) { return test::WaveFile(8, static_cast<size_t>(ms) * 8); }

void Play(Harness& h, const std::vector<std::string>& lines) { test::PlayFramed(h, lines); }
std::vector<std::string> Pages(int n) { return test::NumberedPages(n); }
using test::ClickThrough;

// The "History" trace entries: "open" or the way it closed.
std::vector<std::string> HistoryEvents(const Harness& h) {
  std::vector<std::string> out;
  for (const std::string& line : h.Calls("History")) {
    out.push_back(JsonField(line, "open") == "true" ? "open" : JsonField(line, "how"));
  }
  return out;
}

TEST(History, KeepsEachPageAsShownWithItsColoursAndTheVoiceThatCameWithIt) {
  Harness h;
  h.files.Put("v1.SAY", Voice(300));
  h.files.Put("v2.SAY", Voice(300));
  h.e.text.HeroName[0] = 'K';
  h.e.text.HeroName[1] = '\0';
  Play(h, {"Wave( v1.SAY )", "SetFontColor(FF8000)", "＠＠＠「こんばんは」", "SetFontColor(FFFFFF)", "二行目", "",
           "WaitClick",
           // A voice after its page's text, before the click, is that page's too.
           "声のあとの頁", "", "Wave( v2.SAY )", "WaitClick",
           // A page with none, and a page of font lines only, which is not kept.
           "声のない頁", "", "WaitClick", "SetFont( 16 )", "", "WaitClick", "last", "", "WaitClick"});
  ClickThrough(h, 4);
  const std::vector<HistoryPage>& pages = h.e.history.pages;
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].lines, (std::vector<std::string>{test::Sjis("K「こんばんは」"), test::Sjis("二行目")}))
      << "the hero's name in place of its marker";
  EXPECT_EQ(pages[0].colours, (std::vector<uint32_t>{0xFF8000, 0xFFFFFF})) << "XRGB, each line as it was drawn";
  EXPECT_EQ(pages[0].voice, "v1.SAY");
  EXPECT_EQ(pages[1].voice, "v2.SAY");
  EXPECT_EQ(pages[2].voice, "");
  EXPECT_EQ(pages[3].lines, std::vector<std::string>{"last"});
}

TEST(History, KeepsTheLastPagesUpToItsLength) {
  struct Case {
    int length;
    int pages;
    size_t kept;
  };
  const Case kCases[] = {{200, 203, 200}, {250, 203, 203}, {50, 203, 200}};  // never fewer than 200
  for (const Case& c : kCases) {
    Harness h;
    Play(h, Pages(c.pages));
    h.e.settings.player.history_pages = c.length;
    ClickThrough(h, c.pages - 1);
    ASSERT_EQ(h.e.history.pages.size(), c.kept) << c.length;
    EXPECT_EQ(h.e.history.pages.back().lines[0], "page " + std::to_string(c.pages));
    EXPECT_EQ(h.e.history.pages.front().lines[0], "page " + std::to_string(c.pages - c.kept + 1));
  }
}

TEST(History, TheWheelUpOpensItAndEscWheelDownAClickOutsideOrTheRightButtonCloseIt) {
  struct Case {
    std::vector<Message> input;  // after the wheel up that opens it
    std::vector<std::string> events;
  };
  const uint32_t at = PackPoint(320, 200);
  const Case kCases[] = {
      {{{MsgKind::KeyDown, vk::kEscape, 1}, {MsgKind::KeyUp, vk::kEscape, 0}}, {"open", "\"esc\""}},
      {{{MsgKind::MouseWheel, static_cast<uint32_t>(-1), at}}, {"open", "\"wheel\""}},
      {{{MsgKind::LButtonDown, 1, PackPoint(5, 5)}, {MsgKind::LButtonUp, 0, PackPoint(5, 5)}}, {"open", "\"click\""}},
      {{{MsgKind::RButtonDown, 2, at}, {MsgKind::RButtonUp, 0, at}}, {"open", "\"rbutton\""}},
      // All three pages fit: up scrolls nothing, and down at the bottom closes.
      {{{MsgKind::MouseWheel, 1, at}, {MsgKind::MouseWheel, static_cast<uint32_t>(-1), at}}, {"open", "\"wheel\""}},
      // A click on a page without a voice, other keys, the buttons' releases: it stays.
      {{{MsgKind::LButtonDown, 1, at},
        {MsgKind::LButtonUp, 0, at},
        {MsgKind::KeyDown, vk::kReturn, 1},
        {MsgKind::KeyDown, 'K', 1}},
       {"open", "\"default\""}},
  };
  for (const Case& c : kCases) {
    Harness h;
    Play(h, Pages(3));
    ClickThrough(h, 2);
    h.platform.PostInput(Message{MsgKind::MouseWheel, 1, at});
    for (const Message& m : c.input) h.platform.PostInput(m);
    size_t before = h.Calls("Message").size();
    h.platform.Pump();
    EXPECT_EQ(HistoryEvents(h), c.events) << c.events.back();
    // What the history took reaches nothing else: only the wheel that opened it is a message.
    EXPECT_EQ(h.Calls("Message").size(), before + 1) << c.events.back();
    EXPECT_EQ(h.e.core.ClickWaiting, 1) << "the page still waits for its click";
    EXPECT_EQ(h.e.shell.EventBusy, 0);
  }
}

TEST(History, TheWheelDownAndAnEmptyHistoryOpenNothing) {
  Harness h;
  Play(h, {"WaitClick"});
  h.Input(MsgKind::MouseWheel, 1, PackPoint(320, 200));
  EXPECT_EQ(h.Count("History"), 0) << "no page has been shown yet";
  Harness g;
  Play(g, Pages(1));
  g.Input(MsgKind::MouseWheel, static_cast<uint32_t>(-1), PackPoint(320, 200));
  EXPECT_EQ(g.Count("History"), 0);
}

TEST(History, NothingOfTheScriptRunsWhileItIsOpen) {
  Harness h;
  h.Script("quill.plt", {"SetMode( PLAY )", "page", "", "LoopTilClick", "IncFlag2( 0 )", "}"});
  h.Start();
  h.Steps(20);
  int before = h.e.flag.flags2[0];
  ASSERT_GT(before, 0);
  int step_ticks_before = h.timer_ticks[timer::kStep];
  // Open for five seconds of virtual time, then closed by Esc.
  int actions = 0;
  h.platform.SetModalInput([&] {
    if (actions++ == 0) {
      h.platform.Advance(5000);
    } else if (actions == 2) {
      h.platform.PostInput(Message{MsgKind::KeyDown, vk::kEscape, 1});
    } else {
      return false;
    }
    return true;
  });
  uint64_t opened = h.platform.now();
  h.Input(MsgKind::MouseWheel, 1, PackPoint(320, 200));
  EXPECT_EQ(h.platform.now(), opened + 5000);
  EXPECT_EQ(h.e.flag.flags2[0], before) << "no step ran";
  EXPECT_GT(h.dropped_ticks, 0) << "the step timer's ticks were dropped, as under a message box";
  EXPECT_EQ(h.timer_ticks[timer::kStep] - step_ticks_before, h.dropped_ticks);
  EXPECT_EQ(HistoryEvents(h), (std::vector<std::string>{"open", "\"esc\""}));
  h.Run(500);
  EXPECT_GT(h.e.flag.flags2[0], before) << "the script goes on once it is closed";
}

TEST(History, AClickOnAPageWithAVoicePlaysItAgain) {
  Harness h;
  h.files.Put("v1.SAY", Voice(300));
  Play(h, {"Wave( v1.SAY )", "声の頁", "", "WaitClick", "次の頁", "", "WaitClick"});
  ClickThrough(h, 1);
  HistoryView view(h.e.history.pages);
  ASSERT_EQ(view.placed().size(), 2u);
  int y = view.placed()[0].top + 4;  // the first page, with the voice
  int waves = h.Count("Wave");
  h.platform.PostInput(Message{MsgKind::MouseWheel, 1, PackPoint(320, 200)});
  h.platform.PostInput(Message{MsgKind::LButtonDown, 1, PackPoint(200, y)});
  h.platform.PostInput(Message{MsgKind::LButtonDown, 1, PackPoint(200, view.placed()[1].top + 4)});
  h.platform.Pump();
  std::vector<std::string> waves_after = h.Calls("Wave");
  ASSERT_EQ(waves_after.size(), static_cast<size_t>(waves + 1)) << "the second page has no voice";
  EXPECT_EQ(JsonField(waves_after.back(), "file"), "\"v1.SAY\"");
  EXPECT_EQ(JsonField(waves_after.back(), "voice"), "true");
  EXPECT_EQ(JsonField(waves_after.back(), "flags"), "1") << "the old flags, as every voice's";
}

TEST(HistoryView, PagesStandFromTheBottomAndTheWheelScrollsOnePageANotch) {
  std::vector<HistoryPage> pages(30);
  for (size_t i = 0; i < pages.size(); ++i) pages[i].lines = {"page " + std::to_string(i), "second line"};
  HistoryView view(pages);
  ASSERT_FALSE(view.placed().empty());
  EXPECT_EQ(view.placed().back().page, 29) << "the newest at the bottom";
  EXPECT_EQ(view.placed().back().bottom, HistoryView::kPanel.bottom - 8);
  size_t shown = view.placed().size();
  EXPECT_EQ(shown, 9u) << "two rows of 18 pixels and a gap of 10 each, in 432 pixels";
  EXPECT_EQ(view.Wheel(1).outcome, HistoryView::Outcome::kScrolled);
  EXPECT_EQ(view.placed().back().page, 28);
  EXPECT_EQ(view.Wheel(100).outcome, HistoryView::Outcome::kScrolled);
  EXPECT_EQ(view.placed().front().page, 0) << "no further than the oldest page at the top";
  EXPECT_EQ(view.Wheel(1).outcome, HistoryView::Outcome::kNone);
  int offset = view.offset();
  for (int i = 0; i < offset; ++i) EXPECT_EQ(view.Wheel(-1).outcome, HistoryView::Outcome::kScrolled);
  EXPECT_EQ(view.Wheel(-1).outcome, HistoryView::Outcome::kClose) << "down at the bottom closes it";
}

TEST(HistoryView, LongLinesWrapBetweenCharacters) {
  std::string line;
  for (int i = 0; i < 39; ++i) line += "\x82\xA0";  // 78 bytes of あ: 624 pixels
  std::vector<std::string> rows = HistoryView::Rows(line + "a");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].size(), 68u) << "34 full-width characters in the panel's 544 pixels";
  EXPECT_EQ(rows[0] + rows[1], line + "a");
  EXPECT_EQ(HistoryView::Rows("").size(), 0u);
}

TEST(HistoryView, ThePanelIsOpaqueWhateverTheSceneBehindIt) {
  std::vector<HistoryPage> pages(2);
  pages[0].lines = {"\x82\xA0\x82\xA2 first"};
  pages[1].lines = {"second", "\x8A\xBF\x8E\x9A"};
  pages[1].voice = "v1.SAY";
  HistoryView view(pages);
  GlyphRenderer glyphs;
  int font = glyphs.AddFont(FontSpec{16, 8, 400, true, {}});
  // Scenes of every shade and of stripes, as a page or a picture behind would be.
  const uint32_t kScenes[][2] = {
      {0x000000, 0x000000}, {0xFFFFFF, 0xFFFFFF}, {0xFF0000, 0x00FFFF}, {0x808080, 0x202020}};
  std::vector<Surface> drawn;
  for (const auto& colours : kScenes) {
    Surface scene(kScreenWidth, kScreenHeight);
    for (int y = 0; y < scene.height; ++y) {
      for (int x = 0; x < scene.width; ++x) scene.row(y)[x] = colours[(x / 3 + y) % 2];
    }
    Surface target;
    view.Draw(scene, target, glyphs, font);
    drawn.push_back(target);
  }
  const Rect& p = HistoryView::kPanel;
  for (size_t i = 1; i < drawn.size(); ++i) {
    int differ = 0;
    for (int y = p.top; y < p.bottom; ++y) {
      for (int x = p.left; x < p.right; ++x) differ += drawn[i].row(y)[x] != drawn[0].row(y)[x];
    }
    EXPECT_EQ(differ, 0) << "scene " << i << ": the scene shows through the panel";
    EXPECT_NE(drawn[i].row(5)[5], drawn[0].row(5)[5]) << "around the panel the scene stays, dimmed";
  }
}

// Every mark beside a page (the return mark, the voice mark, the read mark),
// as drawn into `target` left of the text: the rows they take.
std::pair<int, int> MarkRows(const Surface& target, const HistoryView::Placed& p) {
  uint32_t ink = target.row(HistoryView::kPanel.top + 4)[HistoryView::kPanel.left + 4];
  int top = 9999, bottom = -1;
  for (int y = p.top; y < p.bottom; ++y) {
    for (int x = HistoryView::kPanel.left + 1; x < HistoryView::kTextLeft; ++x) {
      if (target.row(y)[x] == ink) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {top, bottom};
}

TEST(HistoryView, AtTheLargerTextTheRowsTheScrollingAndTheMarksKeepTheirPlaces) {
  struct Case {
    int text_height;
    int row;           // a row of text, in pixels
    size_t shown;      // pages of two rows that fit the panel's 432 pixels, 10 between each
    size_t row_bytes;  // bytes of full-width characters a row holds in the panel's 544 pixels
  };
  const Case kCases[] = {{16, 18, 9, 68}, {24, 27, 6, 44}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text_height);
    std::vector<HistoryPage> pages(30);
    for (size_t i = 0; i < pages.size(); ++i) {
      pages[i].lines = {"page " + std::to_string(i), "\x8A\xBF\x8E\x9A"};
      pages[i].voice = "v.SAY";
      pages[i].read_before = pages[i].can_return = true;
    }
    HistoryView view(pages, c.text_height);
    EXPECT_EQ(view.row_height(), c.row);
    ASSERT_EQ(view.placed().size(), c.shown);
    EXPECT_EQ(view.placed().back().page, 29);
    EXPECT_EQ(view.placed().back().bottom, HistoryView::kPanel.bottom - 8);
    for (const HistoryView::Placed& p : view.placed()) EXPECT_EQ(p.bottom - p.top, 2 * c.row);
    EXPECT_EQ(view.Wheel(1).outcome, HistoryView::Outcome::kScrolled);
    EXPECT_EQ(view.placed().back().page, 28);
    EXPECT_EQ(view.placed().size(), c.shown);

    // A click in the return column on the page's second row goes back to that page.
    const HistoryView::Placed& second = view.placed()[view.placed().size() - 2];
    HistoryView::Result r = view.Click(HistoryView::kReturnLeft + 3, second.top + c.row + c.row / 2);
    EXPECT_EQ(r.outcome, HistoryView::Outcome::kReturn);
    EXPECT_EQ(r.page, second.page);

    GlyphRenderer glyphs;
    int font = glyphs.AddFont(FontSpec{c.text_height, c.text_height / 2, 700, false, {}});
    Surface scene(kScreenWidth, kScreenHeight), target;
    view.Draw(scene, target, glyphs, font);
    for (const HistoryView::Placed& p : view.placed()) {
      auto [top, bottom] = MarkRows(target, p);
      EXPECT_GE(top, p.top) << "page " << p.page;
      EXPECT_LT(bottom, p.top + c.row) << "page " << p.page << ": the marks stand in the first row";
      EXPECT_LE(std::abs((top + bottom + 1) - (2 * p.top + c.row)), 2) << "page " << p.page << ": in its middle";
    }
    // The text is drawn at its size: the kanji of the second row reach into its lower part.
    const HistoryView::Placed& last = view.placed().back();
    bool low_ink = false;
    for (int y = last.top + c.row + c.row * 2 / 3; y < last.bottom; ++y) {
      for (int x = HistoryView::kTextLeft; x < HistoryView::kTextLeft + 2 * c.text_height; ++x) {
        low_ink = low_ink || target.row(y)[x] == 0xFFFFFF;
      }
    }
    EXPECT_TRUE(low_ink);

    std::string line;
    for (int i = 0; i < 39; ++i) line += "\x82\xA0";
    EXPECT_EQ(HistoryView::Rows(line + "a", c.text_height / 2)[0].size(), c.row_bytes);
  }
}

TEST(History, WithTheLargerTextSettingTheHistoryIsDrawnHalfAsLargeAgain) {
  for (bool large : {false, true}) {
    SCOPED_TRACE(large);
    Harness h;
    if (large) h.files.Put("quillo-settings.json", "{\"large_history\": true}\n");
    Play(h, Pages(3));
    ClickThrough(h, 2);
    Surface shown;
    int actions = 0;
    h.platform.SetModalInput([&] {
      if (actions++ > 0) return false;
      shown = h.platform.ShownSurface();
      h.platform.PostInput(Message{MsgKind::KeyDown, vk::kEscape, 1});
      return true;
    });
    h.Input(MsgKind::MouseWheel, 1, PackPoint(320, 200));
    ASSERT_EQ(actions, 1) << "the history opened";
    // The newest page, one row at the bottom (27 pixels at the larger size):
    // its text reaches up into the rows that at the old size are the gap
    // above it.
    ASSERT_EQ(shown.width, kScreenWidth);
    int bottom = HistoryView::kPanel.bottom - 8;
    bool ink = false;
    for (int y = bottom - 27; y < bottom - HistoryView::kRowHeight; ++y) {
      for (int x = HistoryView::kTextLeft; x < HistoryView::kTextLeft + 100; ++x)
        ink = ink || shown.row(y)[x] == 0xFFFFFF;
    }
    EXPECT_EQ(ink, large);
  }
}

}  // namespace
}  // namespace quillo
