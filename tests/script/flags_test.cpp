// Flags, conditions and jumps.

#include "script/flags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/random.h"
#include "reader/script_file.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;

// A flag is turned into a character code and must not be below the condition's character at its
// place. CheckFlg adds 48 to values up to 9 and 55 from 10 on, so 10 gives 65, 'A'; CheckFlg2 adds
// 48 throughout. The sum is cut to a signed byte: for CheckFlg 73 gives 128, read as -128, which
// is below every digit and letter.
TEST(Conditions, CompareSignedCharacterCodes) {
  struct Case {
    int mode;  // 0 CheckFlg, 1 CheckFlg2
    std::vector<int32_t> values;
    const char* cond;
    bool met;
  };
  // Only as many flags are tested as the condition has characters, so an empty one is met whatever
  // the flags hold.
  const Case kCases[] = {
      {0, {2, 0}, "20", true}, {0, {2, 0}, "21", false},    {0, {10}, "A", true},   // 10 is 'A' for CheckFlg
      {1, {10}, "A", false},                                                        // ...and needs 17 for CheckFlg2
      {1, {17}, "A", true},    {0, {9}, "9", true},         {0, {-1}, "0", false},  // a negative flag fails even a 0
      {1, {-1}, "0", false},   {0, {36}, "Z", true},   // 36 to 72 meet any digit or capital letter
      {0, {72}, "Z", true},    {0, {73}, "0", false},  // 73 to 248 fail every one: negative codes or below '0'
      {0, {200}, "0", false},  {0, {248}, "0", false},      {0, {249}, "0", true},  // 304 wraps to 48
      {1, {-200}, "0", true},                                                       // -152 wraps to 104
      {0, {5, 5}, "", true},   {0, {1, 1, 1}, "111", true}, {0, {1, 0, 1}, "111", false},
      {0, {0}, "\xE0", true},  // a Shift-JIS byte asks for nothing: it is negative
  };
  for (const Case& c : kCases) {
    Harness h;
    // The values go straight into the table the mode reads, and ConditionMet is called without any
    // script.
    int32_t* f = c.mode == 0 ? h.e.flag.flags : h.e.flag.flags2;
    for (size_t i = 0; i < c.values.size(); ++i) f[i] = c.values[i];
    EXPECT_EQ(ConditionMet(h.e, c.cond, c.mode), c.met)
        << "mode " << c.mode << " cond " << c.cond << " v " << c.values[0];
  }
}

// The line read by the next step, after `setup` lines run.
std::string NextLineAfter(Harness& h, int steps) {
  // The harness must have been started. The line read is used up, so a second call goes on after
  // it.
  h.Steps(steps);
  ReadScriptLine(h.e);
  return std::string(LineText(h.e));
}

TEST(Conditions, TheBlockNamesTheNotMetLabelFirstAndTheMetLabelSecond) {
  for (bool met : {false, true}) {
    Harness h;
    // FlushFlg keeps both scripts equally long, so two steps reach the jump either way. The
    // condition 1 is met only when SetFlag( 0 ) has set flags[0].
    h.Script("quill.plt", {met ? "SetFlag( 0 )" : "FlushFlg", "CheckFlg( 1 )", "    NOPE____", "    YES", "}",
                           "after block", ":NOPE____", "nope", ":YES", "yes"});
    h.Start();
    EXPECT_EQ(NextLineAfter(h, 2), met ? "yes\r\n" : "nope\r\n");
    EXPECT_EQ(h.e.flag.CheckMode, 0);
    EXPECT_EQ(h.e.script.MenuHover, -1);
    // The tag keeps the line end after a short name, so "YES\r\n" is compared with the text after
    // the colon, where the same line end follows.
    EXPECT_EQ(std::string(h.e.script.menutbl[1].tag), "YES\r\n");  // a raw copy finds short labels
  }
}

TEST(Conditions, CheckFlg2TestsFlags2AndAMissingLabelGoesOnAfterTheBlock) {
  Harness h;
  // 17 + 48 is 65, the code of A, so the condition is met and the second label is looked up. It
  // isn't in the file, and the script goes on behind the brace.
  h.Script("quill.plt", {"SetFlag2( 0 , 17 )", "CheckFlg2( A )", "    NOPE____", "    NOWHERE_", "}", "after block"});
  h.Start();
  EXPECT_EQ(NextLineAfter(h, 2), "after block\r\n");
  EXPECT_EQ(h.e.flag.CheckMode, 1);
}

TEST(Conditions, BlocksAtTheEndOfTheFileAndLongBlocks) {
  Harness eof;
  eof.Script("quill.plt",
             {"GOTO START___", ":YES_____", "yes", ":START___", "CheckFlg( 0 )", "    NO______", "    YES_____"});
  eof.Start();
  EXPECT_EQ(NextLineAfter(eof, 2), "yes\r\n") << "a block cut by the end of the file still jumps";

  Harness long_block;
  // A check jumps by its first two labels only, but the rest of the block must still be read past.
  // The flags start at 0, so the condition 0 is met and L1______ is taken.
  long_block.files.Put(
      "quill.plt", test::ScriptText({"CheckFlg( 0 )", "    L0______", "    L1______", "    L2______", "    L3______",
                                     "    L4______", "    L5______", "    L6______", "    L7______", "    L8______",
                                     "    L9______", "    L10_____", "    L11_____", "}", ":L1______", "one"}));
  long_block.Start();
  EXPECT_EQ(NextLineAfter(long_block, 1), "one\r\n");
  EXPECT_EQ(std::string(long_block.e.script.menutbl[9].tag), "L9______");
}

TEST(Conditions, AConditionOverEightyCharactersIsRefusedAfterItsBlock) {
  Harness h;
  // The flags are all 0, so a condition of zeros is met at any accepted length. Landing on "after"
  // instead of "yes" can therefore only come from the refusal.
  std::string cond(81, '0');
  h.files.Put("quill.plt", test::ScriptText({"CheckFlg( " + cond + " )", "    NO______", "    YES_____", "}", "after",
                                             ":YES_____", "yes"}));
  h.Start();
  EXPECT_EQ(NextLineAfter(h, 1), "after\r\n");
  EXPECT_EQ(h.Count("Refused"), 1);
  EXPECT_EQ(h.e.script.ActiveTimer, 1) << "the step timer still runs";

  Harness ok;
  // Eighty characters is the longest condition accepted; it tests flags[0] to flags[79], the whole
  // table.
  ok.files.Put("quill.plt", test::ScriptText({"CheckFlg( " + std::string(80, '0') + " )", "    NO______",
                                              "    YES_____", "}", "after", ":YES_____", "yes"}));
  ok.Start();
  EXPECT_EQ(NextLineAfter(ok, 1), "yes\r\n");
}

TEST(Conditions, InDebugModeTheConditionStandsOnBlackInTheWindow) {
  Harness h;
  // The white box covers the screen first, so black pixels counted later belong to the condition's
  // text and its background.
  h.Script("quill.plt", {"g_boxfill( 0 , 0 , 639 , 479 , FFFFFF )", "CheckFlg( 000 )", "    A_______", "    B_______",
                         "}", "WaitClick"});
  h.Start();
  h.e.core.DebugMode = 1;
  h.Steps(2);
  // Counts the black pixels of a box 25 wide and 17 high whose top left corner is (0, 63).
  auto blacks = [](const Surface& s) {
    int n = 0;
    for (int y = 63; y < 63 + 17; ++y) {
      for (int x = 0; x < 3 * 8 + 1; ++x) n += s.row(y)[x] == 0;
    }
    return n;
  };
  // "000": three cells of 8 x 16 and the shadow's pixel to the right and below.
  EXPECT_GT(blacks(h.platform.WindowSurface()), 25 * 17 / 2) << "an opaque black background in the window";
  // The box has 425 pixels. The window must show more than 212 black ones, the back buffer fewer
  // than 106, which leaves room for dark pixels of the text itself but not for a filled
  // background.
  EXPECT_LT(blacks(h.e.graphics.hbmp), 25 * 17 / 4) << "the back buffer keeps the scene behind the text";
}

TEST(FlagCommands, SetCountClearAndShift) {
  Harness h;
  h.Script("quill.plt",
           {"SetFlag( 79 )", "SetFlag2( 3 , -5 )", "IncFlag2( 3 )", "IncFlag2( 4 )", "SetFlag( 0 )", "FlgShift( 3 )",
            "FlgShift( )", "SetReplayFlg", "Custumup(2)", "SetEndFlag", "SetLookFlag( 79 )", "FlushFlg", "end"});
  h.Start();
  // Five steps reach SetFlag( 0 ). IncFlag2 takes flags2[3] from -5 to -4 and flags2[4] from 0 to
  // 1.
  h.Steps(5);
  EXPECT_EQ(h.e.flag.flags[79], 1);
  EXPECT_EQ(h.e.flag.flags[0], 1);
  EXPECT_EQ(h.e.flag.flags2[3], -4);
  EXPECT_EQ(h.e.flag.flags2[4], 1);
  h.Steps(1);
  // The digit is multiplied by 20, so 3 gives 60. The next line has no digit, and the old 60 goes
  // through the same multiplication to 1200.
  EXPECT_EQ(h.e.flag.FlagBase, 60);
  h.Steps(1);
  EXPECT_EQ(h.e.flag.FlagBase, 1200) << "without a digit the old base is multiplied";
  // Custumup has to run before SetEndFlag and SetLookFlag, because ScenarioNo selects the entry
  // they write. FlushFlg comes last and clears flags[79], while the end and look flags stay.
  h.Steps(5);
  EXPECT_EQ(h.e.flag.ReplayFlg, 1);
  EXPECT_EQ(h.e.flag.EndFlags[2], 1);
  EXPECT_EQ(h.e.flag.LookFlags[2][79], 1);
  EXPECT_EQ(h.e.flag.flags[79], 0);
  EXPECT_EQ(h.Count("Refused"), 0);
}

TEST(FlagCommands, IndicesOutsideTheTablesAreRefusedWithoutAWrite) {
  Harness h;
  // Eight lines give seven refusals: Custumup(5) is itself accepted, but it leaves a scenario
  // outside 0 to 4, so SetEndFlag and even SetLookFlag( 0 ) are refused after it.
  h.Script("quill.plt", {"SetFlag( 80 )", "SetFlag( -1 )", "SetFlag2( 200 , 9 )", "IncFlag2( -7 )", "SetLookFlag( 80 )",
                         "Custumup(5)", "SetEndFlag", "SetLookFlag( 0 )", "end"});
  h.Start();
  h.Steps(8);
  EXPECT_EQ(h.Count("Refused"), 7);
  // An untouched engine serves as the reference; comparing whole tables also finds a write that
  // landed on the wrong element.
  Engine fresh(h.platform);
  EXPECT_EQ(std::memcmp(&h.e.flag.flags, &fresh.flag.flags, sizeof fresh.flag.flags), 0);
  EXPECT_EQ(std::memcmp(&h.e.flag.flags2, &fresh.flag.flags2, sizeof fresh.flag.flags2), 0);
  EXPECT_EQ(std::memcmp(&h.e.flag.LookFlags, &fresh.flag.LookFlags, sizeof fresh.flag.LookFlags), 0);
  EXPECT_NE(h.Calls("Refused")[0].find("index 80 outside 0-79"), std::string::npos);
}

TEST(Random, TheGeneratorAndRanges) {
  Harness h;
  h.e.flag.RandSeed = 1;
  std::vector<int32_t> values;
  for (int i = 0; i < 5; ++i) values.push_back(NextRandom(h.e));
  EXPECT_EQ(values, (std::vector<int32_t>{41, 18467, 6334, 26500, 19169}));
  h.e.flag.RandSeed = 1;
  EXPECT_EQ(RandomInRange(h.e, 10, 19), 11);  // 10 + 41 mod 10
  // A range of one value still draws a number, the second of the sequence. That is why the range
  // -3 to -1 below gets the third, 6334, and gives -3 + 1.
  EXPECT_EQ(RandomInRange(h.e, 5, 5), 5);
  uint32_t seed = h.e.flag.RandSeed;
  EXPECT_EQ(RandomInRange(h.e, 5, 4), 5);  // an empty range gives low and draws nothing
  EXPECT_EQ(h.e.flag.RandSeed, seed);
  EXPECT_EQ(RandomInRange(h.e, -3, -1), -3 + 6334 % 3);
  EXPECT_EQ(RandomInRange(h.e, INT32_MIN, INT32_MAX), INT32_MIN);  // 2^32 values: the count wraps to 0
}

TEST(Random, LabelPatternsAllowOneIntegerConversion) {
  struct Case {
    const char* pattern;
    int32_t value;
    const char* out;  // null: refused
  };
  // A pattern without a conversion is accepted and comes back as it stands, and %% is a plain
  // percent sign. Refused are those that would need something other than the single integer: text,
  // a second value, a floating-point number, a width from the arguments, or the pointer %n writes
  // through.
  const Case kCases[] = {
      {"ROUTE%03d", 7, "ROUTE007"}, {"R%d_____", 12, "R12_____"}, {"%-8d", 5, "5       "}, {"FIXED___", 3, "FIXED___"},
      {"P%%%02x__", 255, "P%ff__"}, {"A%hd", 65537, "A1"},        {"%s", 1, nullptr},      {"%d%d", 1, nullptr},
      {"%n", 1, nullptr},           {"%5.2f", 1, nullptr},        {"%", 1, nullptr},       {"%*d", 1, nullptr},
  };
  for (const Case& c : kCases) {
    std::string out;
    bool ok = FormatLabelPattern(c.pattern, c.value, out);
    EXPECT_EQ(ok, c.out != nullptr) << c.pattern;
    // A refused pattern has a null expected text, which must not reach the comparison.
    if (ok && c.out) {
      EXPECT_EQ(out, c.out) << c.pattern;
    }
  }
}

TEST(Random, RandJumpFormatsTheLabelAndRefusesOtherPatterns) {
  Harness h;
  // The range 2 to 2 makes the jump predictable. A label spelled like the bad pattern is present,
  // so using that pattern unformatted would land on "bad" instead of "refused".
  h.Script("quill.plt", {"RandJump( DICE_%03d , 2 , 2 )", "fell through", ":DICE_002", "two", ":DICE_%s_", "bad",
                         "RandJump( DICE_%s_ , 1 , 1 )", "refused"});
  h.Start();
  EXPECT_EQ(NextLineAfter(h, 1), "two\r\n");
  // The first jump leaves the script at another place, so it is moved to the second RandJump by
  // that line's byte offset in the file.
  ScriptSeek(h.e, static_cast<int32_t>(h.files.Get("quill.plt")->find("RandJump( DICE_%s")));
  EXPECT_EQ(NextLineAfter(h, 1), "refused\r\n");
  EXPECT_EQ(h.Count("Refused"), 1);
}

TEST(Judgements, LastJugeMarksTheLargestCounterAndTiesGoLow) {
  struct Case {
    int scenario;
    std::vector<int32_t> counters;
    int marked;  // index in flags2, or -1
  };
  // The counters are flags2[0] to flags2[2], and the mark goes three places above the winner: 3,
  // 5, 5 has its first 5 at index 1 and marks index 4. Scenario 3 marks nothing.
  const Case kCases[] = {
      {4, {3, 5, 5}, 4}, {4, {4, 4, 4}, 3},    {4, {1, 2, 3}, 5},
      {4, {9, 2, 3}, 3}, {4, {-5, -6, -7}, 3}, {3, {1, 2, 3}, -1},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.e.core.ScenarioNo = c.scenario;
    for (int i = 0; i < 3; ++i) h.e.flag.flags2[i] = c.counters[i];
    // Set beforehand so that the reset is seen; it happens for scenario 3 as well, where no mark
    // is made.
    h.e.choice.MeshMenuActive = 1;
    LastJuge(h.e, {});
    for (int i = 3; i < 6; ++i) EXPECT_EQ(h.e.flag.flags2[i], i == c.marked ? 1 : 0) << c.counters[0] << c.counters[1];
    EXPECT_EQ(h.e.choice.MeshMenuActive, 0);
    EXPECT_EQ(h.e.cursor.CursorShown, 1);
  }
}

TEST(Judgements, CheckAllEndStartsTheStaffRollOnlyWhenEveryScenarioEnded) {
  struct Case {
    std::vector<uint16_t> ends;
    bool rolls;
  };
  // A single zero prevents the roll, whether it stands last as in the first case or first as in
  // the last one.
  const Case kCases[] = {{{1, 1, 1, 1, 0}, false},
                         {{1, 1, 1, 1, 1}, true},
                         {{0x0101, 0x0101, 0x0101, 0x0101, 0x0101}, true},
                         {{1, 2, 1, 1, 1}, true},  // each one non-zero, though their AND is 0
                         {{0, 0x0101, 1, 1, 1}, false}};
  for (const Case& c : kCases) {
    Harness h;
    for (int i = 0; i < 5; ++i) h.e.flag.EndFlags[i] = c.ends[i];
    CheckAllEnd(h.e, {});
    EXPECT_EQ(h.Count("StaffRoll"), c.rolls ? 1 : 0);
  }
}

TEST(Jumps, GotoTakesTheNameRawFromTheSixthCharacter) {
  struct Case {
    const char* line;
    const char* next;
  };
  // The five characters of "GOTO " are skipped and at most eight are taken, so "START___ and more"
  // still finds its label. A shorter name is compared along with its line end, so an extra blank
  // before or after SHORT spoils the match. When no label is found, the script goes on with the
  // next line.
  const Case kCases[] = {
      {"GOTO START___", "start\r\n"},
      {"GOTO SHORT", "short\r\n"},
      {"GOTO  SHORT", "after\r\n"},  // two blanks: not found
      {"GOTO SHORT ", "after\r\n"},  // a blank before the line end
      {"GOTO START___ and more", "start\r\n"},
      {"GOTO", "after\r\n"},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.Script("quill.plt", {c.line, "after", ":START___", "start", ":SHORT", "short"});
    h.Start();
    EXPECT_EQ(NextLineAfter(h, 1), c.next) << c.line;
    EXPECT_EQ(h.e.script.MenuHover, -1);
  }
}

}  // namespace
}  // namespace quillo
