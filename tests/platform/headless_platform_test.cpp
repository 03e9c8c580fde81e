// The message order, timer and modal semantics of the headless backend.

#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "platform/close_signals.h"

namespace quillo {
namespace {

// One received message. `t` is the virtual clock in milliseconds at delivery, and `wparam` carries
// the timer ID, key code or command ID, depending on the kind. The defaulted comparison lets a
// test check order, time and payload at once by comparing whole vectors.
struct Delivery {
  uint64_t t;
  MsgKind kind;
  uint32_t wparam;
  bool operator==(const Delivery&) const = default;
};

// A window procedure that records what it receives and lets each test react.
struct Recorder {
  // `p` is constructed from `files` and `trace`, so both must stay declared above it: members are
  // built in declaration order and destroyed in reverse.
  MemoryFileStore files;
  Trace trace;
  HeadlessPlatform p{files, trace};
  std::vector<Delivery> got;
  std::function<void(const Message&)> react;

  // The startup messages are pumped and then dropped, so a test begins with a live window, the
  // clock at 0 and an empty record.
  Recorder() {
    p.Create([this](const Message& m) -> std::optional<int32_t> {
      // Recorded before `react` runs, so that messages delivered from inside a reaction are listed
      // after the one that caused them.
      got.push_back({p.now(), m.kind, m.wparam});
      if (react) react(m);
      // Returning no value leaves the close to the platform, and the tests below then expect a
      // Destroy. Other messages count as handled with result 0.
      if (m.kind == MsgKind::Close) return std::nullopt;
      return 0;
    });
    p.Pump();
    got.clear();
  }

  // Delivery times of one timer, in order of arrival; an empty result means it never ticked.
  std::vector<uint64_t> TicksOf(uint32_t id) const {
    std::vector<uint64_t> times;
    for (const Delivery& d : got) {
      if (d.kind == MsgKind::Timer && d.wparam == id) times.push_back(d.t);
    }
    return times;
  }
};

TEST(HeadlessPlatform, CreateRunsCreateThenFocusThenPaint) {
  MemoryFileStore files;
  Trace trace;
  HeadlessPlatform p(files, trace);
  std::vector<MsgKind> kinds;
  p.Create([&](const Message& m) -> std::optional<int32_t> {
    kinds.push_back(m.kind);
    return 0;
  });
  p.Pump();
  EXPECT_EQ(kinds, (std::vector<MsgKind>{MsgKind::Create, MsgKind::SetFocus, MsgKind::Paint}));
}

TEST(HeadlessPlatform, InputComesBeforePaintAndPaintBeforeTimers) {
  Recorder r;
  r.p.SetTimer(1, 10);
  // Stops 1 ms short of the timer, so the invalidation and both inputs are already waiting when
  // the last Advance makes the tick due. The invalidation is requested first and still comes
  // third, which shows that kind, not request order, decides.
  r.p.Advance(9);
  r.p.Invalidate(nullptr);
  r.p.PostInput({MsgKind::LButtonDown, 1, 0});
  r.p.PostInput({MsgKind::KeyDown, 0x41, 0});
  r.p.Advance(1);
  std::vector<MsgKind> kinds;
  for (const Delivery& d : r.got) kinds.push_back(d.kind);
  EXPECT_EQ(kinds, (std::vector<MsgKind>{MsgKind::LButtonDown, MsgKind::KeyDown, MsgKind::Paint, MsgKind::Timer}));
}

TEST(HeadlessPlatform, InputPostedByATimerHandlerComesBeforeTheNextTimer) {
  Recorder r;
  r.p.SetTimer(1, 10);
  r.p.SetTimer(2, 10);
  // Both timers are due at 10. The first tick posts a mouse move, which must overtake the second
  // tick although that one was already due.
  r.react = [&](const Message& m) {
    if (m.kind == MsgKind::Timer && m.wparam == 1) r.p.PostInput({MsgKind::MouseMove, 0, 0});
  };
  r.p.Advance(10);
  std::vector<Delivery> want = {{10, MsgKind::Timer, 1}, {10, MsgKind::MouseMove, 0}, {10, MsgKind::Timer, 2}};
  EXPECT_EQ(r.got, want);
}

TEST(HeadlessPlatform, InvalidationsMergeIntoOnePaint) {
  Recorder r;
  Rect a{0, 0, 10, 10}, b{100, 100, 120, 130};
  r.p.Invalidate(&a);
  r.p.Invalidate(&b);
  // The pending region is one rectangle spanning both: its right edge comes from `b`, and a single
  // Paint then clears it.
  EXPECT_EQ(r.p.update_region().right, 120);
  r.p.Pump();
  ASSERT_EQ(r.got.size(), 1u);
  EXPECT_EQ(r.got[0].kind, MsgKind::Paint);
  EXPECT_TRUE(r.p.update_region().empty());
}

TEST(HeadlessPlatform, TimerDeadlinesAdvanceByThePeriodWithoutDrift) {
  Recorder r;
  // Starts the timer off the round numbers: 3 + 30 gives 33, then 63 and 93. The clock ends at
  // 103, before the next deadline of 123.
  r.p.Advance(3);
  r.p.SetTimer(7, 30);
  r.p.Advance(100);
  EXPECT_EQ(r.TicksOf(7), (std::vector<uint64_t>{33, 63, 93}));
}

TEST(HeadlessPlatform, PeriodsUnderTenMillisecondsCountAsTen) {
  for (uint32_t ms : {0u, 1u, 9u}) {
    Recorder r;
    r.p.SetTimer(3, ms);
    // With a period of 10 the ticks fall at 10, 20 and 30, and the next at 40 lies beyond the 35
    // ms waited. A period of 0 therefore neither stops the timer nor floods the queue.
    r.p.Advance(35);
    EXPECT_EQ(r.TicksOf(3), (std::vector<uint64_t>{10, 20, 30})) << "period " << ms;
  }
}

TEST(HeadlessPlatform, ALongHandlerLeavesOnePendingTickAndNoBurst) {
  Recorder r;
  r.p.SetTimer(1, 50);
  // Only the first tick is long; without this flag each later tick would spend 230 ms as well and
  // the return to the 50 ms grid could not be seen.
  bool first = true;
  r.react = [&](const Message& m) {
    if (m.kind == MsgKind::Timer && first) {
      first = false;
      r.p.Spend(230);  // the handler works through four more periods
    }
  };
  r.p.Advance(400);
  // 50: the long tick ends at 280; one tick for all the missed expiries,
  // then the grid goes on from 300.
  EXPECT_EQ(r.TicksOf(1), (std::vector<uint64_t>{50, 280, 300, 350, 400}));
}

TEST(HeadlessPlatform, StartingARunningIdReplacesItAndCountsFromNow) {
  Recorder r;
  r.p.SetTimer(1, 100);
  r.p.Advance(70);
  // Restarting at 70 discards the old deadline of 100 and sets 70 + 100 = 170. The wait ends at
  // exactly 270, and a tick due at the very end of a wait is still delivered.
  EXPECT_TRUE(r.p.SetTimer(1, 100));
  r.p.Advance(200);
  EXPECT_EQ(r.TicksOf(1), (std::vector<uint64_t>{170, 270}));
}

TEST(HeadlessPlatform, StoppingDropsThePendingTickAndReportsWhetherItRan) {
  Recorder r;
  r.p.SetTimer(1, 10);
  r.p.SetTimer(2, 10);
  r.react = [&](const Message& m) {
    if (m.kind == MsgKind::Timer && m.wparam == 1) {
      // Timer 2 is already due but not yet delivered, so it still counts as running and the call
      // returns true. The later calls return false, one for a timer already stopped and one for an
      // ID never started.
      EXPECT_TRUE(r.p.KillTimer(2));  // 2 is due too
    }
  };
  r.p.Advance(10);
  EXPECT_EQ(r.TicksOf(2), std::vector<uint64_t>{});
  EXPECT_FALSE(r.p.KillTimer(2));
  EXPECT_FALSE(r.p.KillTimer(99));
}

TEST(HeadlessPlatform, EarliestDueTimerGoesFirst) {
  Recorder r;
  r.p.SetTimer(9, 20);
  r.p.SetTimer(1, 30);
  r.p.SetTimer(5, 20);
  // Spend moves the clock without delivering anything, so the ticks pile up until Pump. Timers 9
  // and 5 share the deadline 20 and go in the order they were started, not by ID; timer 1, due at
  // 30, comes last. Each gives one tick, however many periods it missed.
  r.p.Spend(60);  // all three are overdue; 9 and 5 have waited longest
  r.p.Pump();
  std::vector<uint32_t> ids;
  for (const Delivery& d : r.got) ids.push_back(d.wparam);
  EXPECT_EQ(ids, (std::vector<uint32_t>{9, 5, 1}));
}

TEST(HeadlessPlatform, ASentCloseInsideAHandlerDestroysTheWindowBeforeItReturns) {
  Recorder r;
  r.p.SetTimer(1, 10);
  r.p.SetTimer(2, 10);
  // Starts as true so that the false expected below can only come from the reaction having run.
  bool alive_after_send = true;
  r.react = [&](const Message& m) {
    if (m.kind == MsgKind::Timer && m.wparam == 1) {
      // Close and Destroy are both delivered inside this call, so the handler goes on with its
      // window gone. Timer 2, due at the same moment, is never delivered.
      r.p.SendClose();
      alive_after_send = r.p.WindowAlive();
      EXPECT_FALSE(r.p.SetTimer(3, 10));  // timer calls do nothing now
    }
    if (m.kind == MsgKind::Destroy) r.p.PostQuit(0);
  };
  r.p.Advance(100);
  EXPECT_FALSE(alive_after_send);
  std::vector<Delivery> want = {{10, MsgKind::Timer, 1}, {10, MsgKind::Close, 0}, {10, MsgKind::Destroy, 0}};
  EXPECT_EQ(r.got, want);
  EXPECT_TRUE(r.p.quit());
}

TEST(HeadlessPlatform, APostedCloseWaitsForTheQueue) {
  Recorder r;
  r.p.PostClose();
  r.p.PostInput({MsgKind::KeyDown, 0x41, 0});  // already behind the close: never delivered
  r.p.Pump();
  ASSERT_EQ(r.got.size(), 2u);
  EXPECT_EQ(r.got[0].kind, MsgKind::Close);
  EXPECT_EQ(r.got[1].kind, MsgKind::Destroy);
  EXPECT_FALSE(r.p.WindowAlive());
}

TEST(HeadlessPlatform, TimersTickAndInputWaitsInsideAModalBox) {
  Recorder r;
  r.p.SetTimer(2, 100);
  int answer = 0;
  r.react = [&](const Message& m) {
    if (m.kind == MsgKind::KeyDown && m.wparam == 'B') {
      // 'C' is posted before the box opens, yet it must wait until the box has closed, while timer
      // 2 keeps ticking at 100, 200, 300 and 400.
      r.p.PostInput({MsgKind::KeyDown, 'C', 0});
      answer = r.p.MessageBox("q", "c", 0x04);
    }
  };
  // The answer 7 is given 450 ms after the box opens. As the box opens at 0, the clock stands at
  // 450 when MessageBox returns, and 'C' arrives at that time.
  r.p.QueueAnswer(7, 450);
  r.p.PostInput({MsgKind::KeyDown, 'B', 0});
  r.p.Pump();
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(r.p.now(), 450u);
  std::vector<Delivery> want = {{0, MsgKind::KeyDown, 'B'}, {100, MsgKind::Timer, 2}, {200, MsgKind::Timer, 2},
                                {300, MsgKind::Timer, 2},   {400, MsgKind::Timer, 2}, {450, MsgKind::KeyDown, 'C'}};
  EXPECT_EQ(r.got, want);
}

TEST(HeadlessPlatform, AMessageBoxWithNothingQueuedTakesItsDefault) {
  struct Case {
    uint32_t style;
    int queued;  // 0: nothing
    int want;
  };
  // A queued answer counts only where the box offers it: style 0x24 returns the queued 7 or 6,
  // while style 0x30 returns 1 even with 7 queued. With nothing queued, style 0x00 gives 1 and
  // style 0x04 gives 6.
  const Case kCases[] = {
      {0x00, 0, 1}, {0x04, 0, 6}, {0x24, 7, 7}, {0x24, 6, 6}, {0x30, 7, 1},  // an OK box answers OK whatever is queued
  };
  for (const Case& c : kCases) {
    Recorder r;
    if (c.queued) r.p.QueueAnswer(c.queued);
    EXPECT_EQ(r.p.MessageBox("t", "c", c.style), c.want) << "style " << c.style;
  }
}

// What holds the program inside a handler, for as long as 40,000 s.
// `midway` is called once the hold has begun where nothing is delivered
// meanwhile (between a transition's steps); modal views deliver ticks.
struct Hold {
  const char* what;
  std::function<void(HeadlessPlatform&, const std::function<void()>& midway)> act;
};
// The delays of 40000000 ms are the 40,000 s named above, far beyond both the time limit and the
// signal times used below, so a hold that is not cut short shows up in the clock.
const Hold kHolds[] = {
    {"a dissolve of 65536 repeats",
     [](HeadlessPlatform& p, const std::function<void()>& midway) {
       for (int step = 0; step < 25; ++step) {
         p.PresentAndPace(UINT32_MAX);
         // Called after the first step, so 24 more paced steps follow and show whether the rest of
         // the transition still takes time.
         if (step == 0) midway();
       }
     }},
    {"a message box held open",
     [](HeadlessPlatform& p, const std::function<void()>&) {
       p.QueueAnswer(mb::kIdOk, 40000000);
       p.MessageBox("t", "c", 0);
     }},
    {"a pop-up menu held open",
     [](HeadlessPlatform& p, const std::function<void()>&) {
       p.QueueChoice(std::nullopt, 40000000);
       p.TrackPopupMenu({}, 0, 0);
     }},
    {"the text history through a wait",
     [](HeadlessPlatform& p, const std::function<void()>&) {
       bool waited = false;
       // The first call makes the long wait from inside the history view and returns true; later
       // calls return false, so the wait happens once.
       p.SetModalInput([&p, &waited] {
         if (waited) return false;
         waited = true;
         p.Advance(40000000);
         return true;
       });
       p.ShowHistory({}, FontSpec{});
     }},
};

// The run's time limit holds whatever runs when it comes: the clock stops
// at the limit, and nothing is delivered after it.
TEST(HeadlessPlatform, TheClockNeverPassesTheTimeLimit) {
  std::vector<Hold> holds(std::begin(kHolds), std::end(kHolds));
  holds.push_back(
      {"a sound played through", [](HeadlessPlatform& p, const std::function<void()>&) { p.Spend(40000000); }});
  for (const Hold& h : holds) {
    Recorder r;
    // The first tick, at 100, starts a hold that would run far past the limit of 1000. The clock
    // must therefore end at 1000, although the outer wait asked for only 500.
    r.p.SetTimeLimit(1000);
    r.p.SetTimer(2, 100);
    bool held = false;
    r.react = [&](const Message& m) {
      // Modal views deliver ticks while they are open, so without `held` a nested tick would start
      // the same hold again inside itself.
      if (m.kind == MsgKind::Timer && !held) {
        held = true;
        h.act(r.p, [] {});
      }
    };
    r.p.Advance(500);
    EXPECT_TRUE(held) << h.what;
    EXPECT_EQ(r.p.now(), 1000u) << h.what;
    r.p.Advance(5000);
    EXPECT_EQ(r.p.now(), 1000u) << h.what << ", then a wait";
    // A message at exactly 1000 is allowed; only later ones break the rule.
    for (const Delivery& d : r.got) EXPECT_LE(d.t, 1000u) << h.what;
  }
}

// A close signal that comes while something holds the program ends the
// hold at once; the close request follows and the window is destroyed.
TEST(HeadlessPlatform, ACloseSignalEndsWhateverHoldsTheProgram) {
  // Must come before the first raise: the default action of these signals would end the test
  // process.
  WatchCloseSignals();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (const Hold& h : kHolds) {
      std::string name = std::string(h.what) + ", " + CloseSignalName(signal);
      Recorder r;
      // The trace has to keep its lines from here on, because the test searches them for the
      // signal's name afterwards.
      r.trace.KeepLines(true);
      r.p.SetTimer(2, 100);
      int ticks = 0;
      r.react = [&](const Message& m) {
        if (m.kind != MsgKind::Timer) return;
        // Tick 1 enters the hold. The dissolve raises the signal through `midway`, since no ticks
        // arrive during it; the modal holds ignore `midway`, so for them the third tick, delivered
        // while the view is open, raises it.
        if (++ticks == 1) h.act(r.p, [signal] { std::raise(signal); });
        if (ticks == 3) std::raise(signal);
      };
      // Longer than any hold, so a hold that ran its full length would leave the clock at 40000000
      // or more. The outer wait must end early too, once the window is destroyed.
      r.p.Advance(60000000);
      EXPECT_FALSE(r.p.WindowAlive()) << name;
      EXPECT_LT(r.p.now(), 40000000u) << name << ": the hold ended when the signal came";
      ASSERT_FALSE(r.got.empty()) << name;
      EXPECT_EQ(r.got.back().kind, MsgKind::Destroy) << name;
      std::string noted = std::string("\"call\":\"Signal\",\"name\":\"") + CloseSignalName(signal) + "\"";
      EXPECT_TRUE(std::any_of(r.trace.lines().begin(), r.trace.lines().end(), [&](const std::string& line) {
        return line.find(noted) != std::string::npos;
      })) << name;
      // The noted signal outlives the Recorder, so it is cleared before the next round; otherwise
      // the next platform would start with a close already requested.
      ForgetCloseSignal();
    }
  }
}

TEST(HeadlessPlatform, ClockAndCalendar) {
  Recorder r;
  // The calendar is this epoch plus the virtual clock in whole seconds: 2500 ms adds 2, so
  // 01:46:40 becomes 01:46:42 and the half second is dropped. LocalTime applies no zone offset
  // here, and weekday 0 is Sunday.
  r.p.SetEpoch(1000000000);  // 2001-09-09 01:46:40 UTC, a Sunday
  r.p.Advance(2500);
  EXPECT_EQ(r.p.TickCount(), 2500u);
  EXPECT_EQ(r.p.CalendarSeconds(), 1000000002);
  CalendarTime c = r.p.LocalTime();
  EXPECT_EQ(c.year, 2001);
  EXPECT_EQ(c.month, 9);
  EXPECT_EQ(c.day, 9);
  EXPECT_EQ(c.hour, 1);
  EXPECT_EQ(c.minute, 46);
  EXPECT_EQ(c.second, 42);
  EXPECT_EQ(c.weekday, 0);
  EXPECT_EQ(CalendarFromSeconds(951782400).day, 29);  // 2000-02-29
}

TEST(HeadlessPlatform, PopUpMenusTakeOnlyEnabledItemsAndPostTheChoiceAfterClosing) {
  std::vector<MenuItem> menu = {
      MenuItem{0, "sub", {MenuItem{7, "a", {}, false, false}, MenuItem{8, "b", {}, true, false}}, false, false},
      MenuItem{9, "c", {}, false, false}};
  struct Case {
    std::optional<uint32_t> queued;
    std::vector<uint32_t> commands;
  };
  // Item 7 is found inside the submenu, 8 is grayed, 42 is not in the menu, and no value closes
  // the menu without a choice. Only 7 and 9 lead to a command.
  const Case kCases[] = {{7, {7}}, {8, {}}, {9, {9}}, {42, {}}, {std::nullopt, {}}};
  for (const Case& c : kCases) {
    Recorder r;
    r.p.QueueChoice(c.queued);
    r.p.TrackPopupMenu(menu, 10, 20);
    EXPECT_TRUE(r.got.empty()) << "nothing arrives while the menu is open";
    r.p.Pump();
    std::vector<uint32_t> commands;
    for (const Delivery& d : r.got) {
      if (d.kind == MsgKind::Command) commands.push_back(d.wparam);
    }
    EXPECT_EQ(commands, c.commands);
  }
}

// The input script's "command ID": a menu bar click, so a grayed item (or a
// window without a menu bar) delivers nothing.
TEST(HeadlessPlatform, MenuBarCommandsArriveOnlyForEnabledItems) {
  for (bool with_bar : {true, false}) {
    MemoryFileStore files;
    Trace trace;
    HeadlessPlatform p{files, trace};
    std::vector<uint32_t> commands;
    WindowSpec spec;
    if (with_bar) {
      spec.menu = {
          MenuItem{0, "sub", {MenuItem{7, "a", {}, false, false}, MenuItem{8, "b", {}, false, false}}, false, false},
          MenuItem{9, "c", {}, false, false}};
    }
    p.CreateMainWindow(spec, [&](const Message& m) -> std::optional<int32_t> {
      if (m.kind == MsgKind::Command) commands.push_back(m.wparam);
      if (m.kind == MsgKind::Close) return std::nullopt;
      return 0;
    });
    p.Pump();
    // Item 8 was created enabled, so this also checks that graying it after the window exists
    // takes effect on clicks.
    p.EnableMenuItem(8, false);
    // Without a menu bar the same ID is refused, so the expected result is simply `with_bar`.
    EXPECT_EQ(p.ChooseMenuBarItem(7), with_bar);
    EXPECT_FALSE(p.ChooseMenuBarItem(8)) << "a grayed item cannot be clicked";
    EXPECT_FALSE(p.ChooseMenuBarItem(42));
    EXPECT_FALSE(p.ChooseMenuBarItem(0)) << "a submenu's title is no command";
    EXPECT_EQ(p.ChooseMenuBarItem(9), with_bar);
    p.Pump();
    std::vector<uint32_t> expected;
    if (with_bar) expected = {7, 9};
    EXPECT_EQ(commands, expected);
  }
}

TEST(HeadlessPlatform, IconsDrawTheirOpaquePixelsClipped) {
  Recorder r;
  Icon icon;
  icon.pixels[0] = 0xFF123456;  // opaque, top-left
  icon.pixels[1] = 0x00FFFFFF;  // transparent
  // Pixels are stored row by row, 32 to a row, so this is the last one, at column 31 and row 31.
  // Drawn at (10, 20) it lands at (41, 51), which is `row(51)[41]` below. The surface holds the
  // color without its alpha byte.
  icon.pixels[31 * 32 + 31] = 0xFFABCDEF;
  r.p.DrawIcon(icon, 630, -5);  // the bottom-right pixel falls at (661, 26): outside
  r.p.DrawIcon(icon, 10, 20);
  const Surface& s = r.p.WindowSurface();
  EXPECT_EQ(s.row(20)[10], 0x123456u);
  EXPECT_EQ(s.row(20)[11], 0u);
  EXPECT_EQ(s.row(51)[41], 0xABCDEFu);
  // The corner pixel cut off at the right must not be pulled in to the last column of its row.
  EXPECT_EQ(s.row(26)[639], 0u);
}

TEST(HeadlessPlatform, AHandlerThatInvalidatesOnEveryPaintIsStoppedNotLooped) {
  Recorder r;
  r.react = [&](const Message& m) {
    // Each paint asks for another, so the queue never runs dry. Pump has to give up by itself and
    // report it through `stuck()`; if it did not, this test would hang.
    if (m.kind == MsgKind::Paint) r.p.Invalidate(nullptr);
  };
  r.p.Invalidate(nullptr);
  r.p.Pump();
  EXPECT_TRUE(r.p.stuck());
}

}  // namespace
}  // namespace quillo
