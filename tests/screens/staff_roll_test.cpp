// The staff roll: reading "staff.dat", its messages, the roll's period, the
// placement and rhythm of the lines, the reuse of lines with 21 on screen,
// where it draws, and the script going on afterwards.

#include "screens/staff_roll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/state_dump.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;
using test::Sjis;

// Lowest byte first: 6 becomes 06 00 00 00. Each cast keeps just the low eight bits of the shifted
// value.
std::string U32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(uint16_t v) { return {char(v), char(v >> 8)}; }

// "staff.dat" as an author's tool writes it: every text with its NUL, the
// first two lengths in 32 bits, the others in 16.
std::string StaffDat(std::string_view title, const std::vector<std::string>& names) {
  // The stored length includes the NUL, so "Staff" is written as 6. The NUL has to be added as a
  // char, because a "\0" string literal would add nothing.
  std::string out = U32(static_cast<uint32_t>(title.size() + 1)) + std::string(title) + '\0';
  for (size_t i = 0; i < names.size(); ++i) {
    // Only the first name has a 32-bit length. "Staff" with "Ann" takes 4 + 6 + 4 + 4 = 18 bytes,
    // and a second name would start with two length bytes.
    out += i == 0 ? U32(static_cast<uint32_t>(names[i].size() + 1)) : U16(static_cast<uint16_t>(names[i].size() + 1));
    out += names[i] + '\0';
  }
  return out;
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("name " + std::to_string(i));
  return names;
}

StaffList Read(const std::string& bytes) {
  // Passing the size along keeps NULs inside the data from cutting it short.
  return ReadStaffList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(StaffFile, RecordsAreReadAsFarAsTheyGo) {
  using S = StaffList::Status;
  const std::string title = StaffDat("Staff", {});
  const std::string one = StaffDat("Staff", {"Ann"});
  // One hundred characters and the NUL make the 101 used as the length in the table below.
  const std::string long_text(100, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    S status;
    std::string title;
    std::vector<std::string> names;
  };
  // Only a missing title or first name changes the status; a broken record after that just ends
  // the list and keeps what was read. A text stops at its first NUL, but the next record is found
  // by the stored length. Literals with a NUL inside need an explicit size, or they would end
  // there.
  const Case kCases[] = {
      {"empty", "", S::NoTitle, "", {}},
      {"a cut length", U32(6).substr(0, 3), S::NoTitle, "", {}},
      {"a first record past the end", U32(7) + "Staff", S::NoTitle, "", {}},
      {"a negative first length", U32(0xFFFFFFFFu) + "Staff", S::NoTitle, "", {}},
      {"the first line alone", title, S::NoName, "Staff", {}},
      {"a cut first name", title + U32(4) + "An", S::NoName, "Staff", {}},
      {"a first name of 2^32 - 1 bytes", title + U32(0xFFFFFFFFu) + "Ann", S::NoName, "Staff", {}},
      {"one name", one, S::Ok, "Staff", {"Ann"}},
      {"a length of 0", title + U32(0), S::Ok, "Staff", {""}},
      {"a record without its NUL", U32(5) + "Staff" + U32(3) + "Ann", S::Ok, "Staff", {"Ann"}},
      {"a NUL inside a record",
       U32(6) + std::string("St\0ff\0", 6) + U32(4) + std::string("Ann\0", 4),
       S::Ok,
       "St",
       {"Ann"}},
      {"a long record keeps 79 bytes, the next is read as usual",
       U32(101) + long_text + '\0' + U32(4) + std::string("Ann\0", 4) + U16(101) + long_text + '\0' + U16(4) +
           std::string("Bob\0", 4),
       S::Ok,
       std::string(79, 'x'),
       {"Ann", std::string(79, 'x'), "Bob"}},
      {"a later length past the end ends the list", one + U16(4) + "Bo", S::Ok, "Staff", {"Ann"}},
      {"a lone byte after the last name", one + "\x04", S::Ok, "Staff", {"Ann"}},
  };
  for (const Case& c : kCases) {
    StaffList list = Read(c.bytes);
    EXPECT_EQ(list.status, c.status) << c.what;
    EXPECT_EQ(list.title, c.title) << c.what;
    EXPECT_EQ(list.names, c.names) << c.what;
  }
}

TEST(StaffFile, TwoHundredNamesAtMost) {
  // Five more than the limit, so the list has to stop at index 199.
  StaffList list = Read(StaffDat("Staff", Numbered(205)));
  ASSERT_EQ(list.names.size(), 200u);
  EXPECT_EQ(list.names.back(), "name 199");
}

// A script that starts the roll with a step period of 110 ms (the roll then
// ticks every 30 ms) and shows a page after it.
void StartRoll(Harness& h, const std::string& staff_dat, std::string_view command = "Readystaff") {
  // An empty text means that no file is stored at all, which is how a test asks for the missing
  // file.
  if (!staff_dat.empty()) h.files.Put("staff.dat", staff_dat);
  h.Script("quill.plt", {"Wait(0110)", command, "after the roll", "", "WaitClick"});
  h.Start();
  // One step for the Wait line and one for the command that starts the roll.
  h.Steps(2);
}
// One tick takes 110 - 80 = 30 ms, so this fits only rolls begun with the period that StartRoll
// sets.
void Ticks(Harness& h, int n) { h.Run(30 * static_cast<uint64_t>(n)); }

TEST(StaffRoll, AMissingFileIsSaidAndClosesTheProgram) {
  Harness h;
  StartRoll(h, "");
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"スタッフ名ファイル（ｓｔａｆｆ．ｄａｔ）\\nがありません\"");
  EXPECT_EQ(JsonField(boxes[0], "caption"), "\"error\"");
  EXPECT_EQ(JsonField(boxes[0], "buttons"), "\"ok\"");
  EXPECT_EQ(JsonField(boxes[0], "icon"), "\"none\"");
  EXPECT_FALSE(h.platform.WindowAlive());
}

TEST(StaffRoll, AFileWithoutNamesIsSaidAndTheScriptGoesOn) {
  // The first file is too short even for a length, the second has a title but no name. The reader
  // tells them apart, yet both lead to the same message.
  for (const std::string& bytes : {std::string("\x01\x00", 2), StaffDat("Staff", {})}) {
    Harness h;
    StartRoll(h, bytes);
    auto boxes = h.Calls("MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(JsonField(boxes[0], "text"), "\"スタッフ名が有りません\"");
    EXPECT_EQ(JsonField(boxes[0], "caption"), "\"error\"");
    EXPECT_TRUE(h.platform.WindowAlive());
    EXPECT_FALSE(h.platform.TimerRunning(12));
    // 0 means that no roll is running; a running one has its timer's number, 12, here.
    EXPECT_EQ(h.e.staff.SCROLLTIMER, 0);
    h.Steps(1);
    ASSERT_EQ(h.Pages().size(), 1u) << "the script did not wait";
    EXPECT_EQ(h.Pages()[0], "after the roll");
  }
}

TEST(StaffRoll, ATimerThatCannotBeMadeIsSaid) {
  Harness h;  // no window: the platform makes no timer
  h.files.Put("staff.dat", StaffDat("Staff", {"Ann"}));
  // Called directly, because without Start() there is no script to run the command.
  StartStaffRoll(h.e, "Readystaff");
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"タイマーを作成できませんでした\"");
  EXPECT_EQ(JsonField(boxes[0], "caption"), "\"error\"");
  EXPECT_EQ(h.e.staff.SCROLLTIMER, 0);
}

TEST(StaffRoll, RunsEightyMillisecondsFasterThanTheScriptAndNeverAtZero) {
  struct Case {
    int32_t step;
    int roll;
  };
  // The roll takes the step period minus 80, but 10 once nothing above zero is left: 81 gives 1
  // and 80 gives 10. The smallest 32-bit number is included because subtracting 80 from it would
  // overflow.
  const Case kCases[] = {{110, 30}, {200, 120}, {81, 1}, {80, 10}, {50, 10}, {0, 10}, {-100, 10}, {INT32_MIN, 10}};
  for (const Case& c : kCases) {
    Harness h;
    h.files.Put("staff.dat", StaffDat("Staff", {"Ann"}));
    h.Script("quill.plt", {"WaitClick"});
    h.Start();
    h.e.script.StepPeriod = c.step;
    StartStaffRoll(h.e, "Readystaff");
    // Start() has set timers of its own, so the last call is the roll's.
    std::string timer = h.Calls("SetTimer").back();
    EXPECT_EQ(JsonField(timer, "id"), "12") << c.step;
    EXPECT_EQ(JsonField(timer, "ms"), std::to_string(c.roll)) << c.step;
  }
}

TEST(StaffRoll, ATitleAndOneNameRollForNineTicksAndTheNameIsNeverDrawn) {
  Harness h;
  StartRoll(h, StaffDat("Staff", {"Ann"}));
  const StaffRollState& s = h.e.staff;
  EXPECT_EQ(h.e.script.ActiveTimer, 0) << "the script waits";
  EXPECT_EQ(s.SCROLLTIMER, 12);
  EXPECT_EQ(s.lineCount, 1);
  EXPECT_STREQ(s.lines[0].text, "Staff");
  // Five bytes of 8 pixels are 40 wide, which gives 300 - 4 = 296.
  EXPECT_EQ(s.lines[0].x, (640 - 40) / 2 - 4);
  EXPECT_EQ(s.lines[0].y, 320);
  Ticks(h, 8);
  EXPECT_EQ(s.tickCounter, 8);
  // Each tick draws a line and then moves it up by 2 pixels.
  EXPECT_EQ(s.lines[0].y, 320 - 16);
  EXPECT_TRUE(h.platform.TimerRunning(12));
  Ticks(h, 1);
  EXPECT_FALSE(h.platform.TimerRunning(12)) << "the roll stopped at the 9th tick";
  EXPECT_EQ(s.SCROLLTIMER, 0);
  EXPECT_EQ(s.tickCounter, 0);
  // The ninth tick draws the title once more, brings in the last name and ends the roll, so that
  // name has a place in the list but was not painted.
  EXPECT_EQ(s.lineCount, 2);
  EXPECT_STREQ(s.lines[1].text, "Ann");
  EXPECT_EQ(s.lines[1].y, 320) << "brought in, never drawn (each drawing moves it up)";
  EXPECT_EQ(s.lines[0].y, 320 - 18);
  EXPECT_EQ(h.e.script.ActiveTimer, 1);
  EXPECT_EQ(JsonField(h.Calls("SetTimer").back(), "ms"), "110") << "the script again at its own period";
  // The frozen last frame: the title drawn at y 304 of the roll, 310 of the window.
  int white = 0;
  for (int y = 300; y < 340; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (h.platform.WindowSurface().row(y)[x] == 0xFFFFFF) {
        ++white;
        EXPECT_GE(y, 310);
        EXPECT_LT(y, 326);
        EXPECT_GE(x, s.lines[0].x);
        EXPECT_LT(x, s.lines[0].x + 40);
      }
    }
  }
  // The checks in the loop pass when no white is found at all, so this one makes sure the title is
  // really there.
  EXPECT_GT(white, 20);
  h.Steps(1);
  ASSERT_EQ(h.Pages().size(), 1u);
  EXPECT_EQ(h.Pages()[0], "after the roll");
}

TEST(StaffRoll, LinesAreCentredForEightPixelsAByte) {
  struct Case {
    size_t bytes;
    int32_t x;
  };
  // x is (640 - 8 * bytes) / 2 - 4: 10 bytes give 280 - 4 = 276, and 79, the longest text kept,
  // gives exactly 0.
  const Case kCases[] = {{10, 276}, {0, 316}, {1, 312}, {5, 296}, {79, 0}};
  for (const Case& c : kCases) {
    EXPECT_EQ(StaffLineX(c.bytes), c.x) << c.bytes;
    Harness h;
    StartRoll(h, StaffDat(std::string(c.bytes, 'a'), {"Ann"}));
    EXPECT_EQ(h.e.staff.lines[0].x, c.x) << c.bytes;
  }
  Harness h;
  StartRoll(h, StaffDat(std::string(120, 'a'), {"Ann"}));
  // Cutting comes before centring; with all 120 bytes the line would start at -164.
  EXPECT_EQ(h.e.staff.lines[0].x, 0) << "a long line keeps 79 bytes";
  EXPECT_EQ(h.e.staff.lines[0].y, 320);
}

TEST(StaffRoll, ANewLineEveryNinthTickEighteenPixelsBelowTheLast) {
  Harness h;
  StartRoll(h, StaffDat(Sjis("スタッフ"), {"Ann", "Bob", "Cy"}));
  const StaffRollState& s = h.e.staff;
  Ticks(h, 18);
  ASSERT_EQ(s.lineCount, 3);
  // 18 ticks of 2 pixels for the title and 9 for the second line. The third has just come in and
  // has not moved.
  EXPECT_EQ(s.lines[0].y, 320 - 36);
  EXPECT_EQ(s.lines[1].y, 320 - 18);
  EXPECT_EQ(s.lines[2].y, 320);
  EXPECT_STREQ(s.lines[2].text, "Bob");
  // Names 0 and 1 are on the roll, so this is the index of the one to come next.
  EXPECT_EQ(s.nextName, 2);
  EXPECT_EQ(s.lines[0].x, StaffLineX(8));
  // Tick 27 brings in "Cy", the last name, and so ends the roll with four lines.
  Ticks(h, 9);
  EXPECT_FALSE(h.platform.TimerRunning(12));
  EXPECT_EQ(s.lineCount, 4);
}

TEST(StaffRoll, WithTwentyOneLinesTheHighestLinePastTheTopIsReused) {
  Harness h;
  StartRoll(h, StaffDat("Staff", Numbered(25)));
  const StaffRollState& s = h.e.staff;
  // 180 / 9 = 20 names have followed the title, which fills the 21 places.
  Ticks(h, 180);
  ASSERT_EQ(s.lineCount, 21);
  EXPECT_STREQ(s.lines[20].text, "name 19");
  Ticks(h, 9);  // tick 189: lines 0-3 have passed the top edge, line 4 has not
  EXPECT_EQ(s.lineCount, 21);
  EXPECT_LT(s.lines[0].y, 0);
  EXPECT_STREQ(s.lines[3].text, "name 20");
  EXPECT_EQ(s.lines[3].y, 320);
  EXPECT_STREQ(s.lines[4].text, "name 3");
  // It came in at tick 36 and is now at 14, still on the screen, so it must not be overwritten
  // yet.
  EXPECT_EQ(s.lines[4].y, 320 - 2 * (189 - 36));
  Ticks(h, 9);  // tick 198: the reused line 3 is low again; line 4 has passed
  EXPECT_STREQ(s.lines[4].text, "name 21");
  EXPECT_STREQ(s.lines[0].text, "Staff") << "the first lines stay above the top, never reused while later ones pass";
}

TEST(StaffRoll, DrawsOnlyIntoItsBandOfTheWindow) {
  Harness h;
  StartRoll(h, StaffDat("Staff", Numbered(3)));
  constexpr uint32_t kMark = 0x123456;
  Surface& window = h.platform.WindowSurface();
  // Both surfaces get the same colour after the roll has started, so what differs after one tick
  // was drawn by that tick.
  std::fill(window.pixels.begin(), window.pixels.end(), kMark);
  std::fill(h.e.graphics.hbmp.pixels.begin(), h.e.graphics.hbmp.pixels.end(), kMark);
  Ticks(h, 1);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      uint32_t p = window.row(y)[x];
      // Both limits are included: rows 20 to 327 and columns 0 to 540. Inside there is black
      // ground or white text, outside the old contents must remain.
      bool band = y >= 20 && y <= 327 && x <= 540;
      if (band) {
        ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
      } else {
        ASSERT_EQ(p, kMark) << x << "," << y;
      }
      ASSERT_EQ(h.e.graphics.hbmp.row(y)[x], kMark) << "nothing in the back buffer";
    }
  }
}

TEST(StaffRoll, CheckAllEndRollsOnceEveryScenarioHasEnded) {
  struct Case {
    std::vector<uint16_t> ends;
    bool rolls;
  };
  // An end flag counts as soon as it is not 0, so 1, 2 and 0x0101 are all accepted, but a single
  // 0, first or last, holds the roll back.
  const Case kCases[] = {{{1, 1, 1, 1, 0}, false},
                         {{0, 1, 1, 1, 1}, false},
                         {{1, 2, 1, 1, 1}, true},
                         {{0x0101, 0x0101, 0x0101, 0x0101, 0x0101}, true}};
  for (const Case& c : kCases) {
    Harness h;
    for (int i = 0; i < 5; ++i) h.e.flag.EndFlags[i] = c.ends[i];
    StartRoll(h, StaffDat("Staff", {"Ann"}), "CheckAllEnd");
    EXPECT_EQ(h.e.staff.SCROLLTIMER, c.rolls ? 12 : 0);
    // When nothing rolls, the script's own timer has to keep running, or the program would stand
    // still after the command.
    EXPECT_EQ(h.e.script.ActiveTimer, c.rolls ? 0 : 1);
  }
}

TEST(StaffRoll, TheStateDumpShowsTheRoll) {
  Harness h;
  StartRoll(h, StaffDat(Sjis("スタッフ"), {"Ann", "Bob"}));
  // The ninth tick brings in "Ann" and sets the counter back to 0, so the tenth leaves it at 1. By
  // then the title has moved up 20 pixels to 300 and "Ann" 2 pixels to 318.
  Ticks(h, 10);
  std::string state = DumpState(h.e);
  EXPECT_NE(state.find("\"StaffNames\":[\"Ann\",\"Bob\"],\"StaffNext\":1,\"StaffLineCount\":2,\"StaffTick\":1,"
                       "\"StaffLines\":[[\"スタッフ\",284,300],[\"Ann\",304,318]],\"StaffRolling\":1"),
            std::string::npos)
      << state;
}

}  // namespace
}  // namespace quillo
