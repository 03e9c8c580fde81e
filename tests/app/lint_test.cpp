// The author's check of a game folder: a small game with one of each fault,
// the rules for lines that begin like a command, the mode's output and exit
// codes, and the demo game, which holds none.

#include "app/lint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/lint/script_lint.h"
#include "app/options.h"
#include "script/commands.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;
using K = LintKind;

// Joins n copies of s; zero or a negative n gives an empty string. The count is in copies, not
// bytes: Repeat("あ", 40) is 120 bytes here in UTF-8, but 80 once Script has turned it into
// Shift-JIS, and the lint's limits on a line are counted in those Shift-JIS bytes.
std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A script line (UTF-8) and the finding the lint reports on it, if any.
struct L {
  std::string text;
  // Left out for a line that should pass without a word. Found's result is compared as a whole
  // list, so a finding on such a line fails the test just as a missing one does.
  std::optional<LintKind> finding = std::nullopt;
  // Recorded after `finding`, and the sort in Found keeps that order, so the two must be given in
  // the order the lint reports them.
  std::optional<LintKind> also = std::nullopt;  // a second finding on the same line
};

// A finding cut down to what the tables can state: where it stands and its kind. The reason is
// left out, and tests that care about its wording look at the LintFinding itself. The defaulted
// comparison is what lets EXPECT_EQ match whole vectors of these.
struct Expected {
  std::string file;
  int line;
  LintKind kind;
  bool operator==(const Expected&) const = default;
};

// GoogleTest finds this by the type's namespace and uses it to print the lists when they differ;
// without it a failure would show raw bytes. The kind comes out as its number.
std::ostream& operator<<(std::ostream& o, const Expected& e) {
  return o << e.file << ":" << e.line << " kind " << static_cast<int>(e.kind);
}

// Holds a throwaway game folder and the list of findings it should give. Script writes a file and
// adds to the list, and Found runs the lint and puts the list in order, so the scripts must all be
// written before Found is called.
class Lint : public ::testing::Test {
 protected:
  // The process number and the test's name keep tests that run at the same time out of each
  // other's folders. Removing the folder first clears what a killed run with the same number may
  // have left.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillo-lint-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces a file of that name if there is one. The parent folder is made first, so a name such
  // as trap/hall.bmp works, and binary mode keeps the CR LF bytes as given. The stream is a
  // temporary, closed at the end of its statement, so the bytes are on disk before the lint reads
  // them.
  void Put(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // Writes a script in Shift-JIS with CR LF and notes the findings it should give.
  void Script(const std::string& name, const std::vector<L>& lines) {
    std::vector<std::string_view> texts;
    std::string bytes;
    // Findings count lines from 1, hence the index plus one. Entries are added to expected_ and
    // nothing here clears it, so a test that writes the same script again for another case has to
    // empty the list itself.
    for (size_t i = 0; i < lines.size(); ++i) {
      bytes += test::Sjis(lines[i].text) + "\r\n";
      for (const std::optional<LintKind>& k : {lines[i].finding, lines[i].also}) {
        if (k) expected_.push_back(Expected{name, static_cast<int>(i) + 1, *k});
      }
    }
    Put(name, bytes);
  }
  // Returns the findings in the order LintGame gave them and sorts expected_ as a side effect.
  // EXPECT_EQ(Found(), expected_) still works whichever argument is evaluated first, because the
  // macro holds expected_ by reference and compares only after both are ready.
  std::vector<Expected> Found() {
    std::vector<Expected> got;
    for (const LintFinding& f : LintGame(dir_)) got.push_back(Expected{f.file, f.line, f.kind});
    // Puts the list in order of file name, then line: faults.plt is noted after quill.plt but must
    // be reported before it. Only the expected side is sorted, so the lint's own order is under
    // test too. The sort is stable to keep two findings of one line as they were noted.
    std::stable_sort(expected_.begin(), expected_.end(), [](const Expected& a, const Expected& b) {
      return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return got;
  }
  // For tests that read the reasons or need just the kinds. It replaces quill.plt and returns the
  // full findings. It also adds to expected_ through Script, so a Found comparison afterwards
  // would need the list cleared first.
  std::vector<LintFinding> FindingsFor(const std::vector<L>& quill) {
    Script("quill.plt", quill);
    return LintGame(dir_);
  }

  fs::path dir_;
  std::vector<Expected> expected_;
};

// The start script is free of findings and leads into faults.plt, where each faulty line carries
// its kind beside it. The media files hold one byte, enough to exist under their names; the
// comparison at the end also shows that such contents bring no finding of their own.
TEST_F(Lint, AGameWithOneOfEachFault) {
  // The game's files, in other letter cases than the scripts name them.
  for (const char* f : {"title.bmp", "trap/hall.bmp", "BG.BMP", "Title.MID", "v001.say", "ichi.wav"}) Put(f, "x");
  // No line here carries a kind, so a finding in this script is a false alarm. It covers forms
  // that are easy to misjudge: a command behind story text on the same line, the record lines
  // under MaskPut, and a short label reached by GOTO.
  Script("quill.plt", {
                          {"// The start script: everything here is as the engine reads it."},
                          {"SetMode( LOGO )"},
                          {"Wait(0040)"},
                          {"ChangeMusic( title.mid )"},
                          {"LoadPutBMP( TITLE , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )"},
                          {"Wave( v001.SAY )"},
                          {"ようこそ。WAIT(1000)"},
                          {""},
                          {"SetFont( 20 )"},
                          {"大きな文字で、＠＠＠さんへ。"},
                          {"SetFontColor(FF8000)"},
                          {"色の付いた文。"},
                          {""},
                          {"WaitClick"},
                          {"GOTO OPEN"},
                          {":OPEN"},
                          {"MaskPut "},
                          {"    0,420,200,420,200,483,263"},
                          {"    1,420,200, 64,  0,127, 63"},
                          {"    1,420,200,  0,  0, 63, 63"},
                          {"// (never read)"},
                          {"LoopTilClick"},
                          {"WaveOnly( ichi.wav )"},
                          {"LoadPilot( faults.plt , START___ )"},
                          {"}"},
                      });
  // Many faults stand beside a passing twin. HALL is found in the scenario's folder, while BG
  // exists only at the top and is missing. The list entry ASK___00 passes through :ASK___10, and
  // TEA___00 has no such label. Forty あ are 80 bytes, too much for the page but not for the
  // reader; 65 い are 130 bytes and CR LF, beyond the 127 it takes at once.
  Script("faults.plt", {
                           {":START___"},
                           {"Custumup(0)"},
                           {"SetMode( PLAY )"},
                           {"LoadBMP( HALL , 1 , 0 )"},
                           // Pictures of a playing scenario come from its folder.
                           {"LoadBMP( BG , 2 , 0 )", K::kMissingFile},
                           {"LoadBmp( HALL , 1 , 0 )", K::kUnknownCommand},
                           {""},
                           {"waitclick", K::kUnknownCommand},
                           {""},
                           {" WaitClick", K::kUnknownCommand},
                           {""},
                           {"StopMuzic", K::kUnknownCommand},
                           {""},
                           {"Pushed", K::kTakenAsCommand},
                           {"SetFlag2( 3 )", K::kArguments},
                           {"SetFlag( 80 )", K::kFlagIndex},
                           {"FlgShift( 4 )", K::kFlagIndex},
                           {"FlgShift( 0 )"},
                           {"LoadBMP( HALL , 12 , 0 )", K::kOutOfRange},
                           {"Wave( nope.wav )", K::kMissingFile},
                           {"GOTO NOWHERE_", K::kMissingLabel},
                           {"CheckFlg( 1 )"},
                           {"    SCENE_1_"},
                           {"    NOWHERE2", K::kMissingLabel},
                           {"}"},
                           {"RandJump( DICE_%03d , 1 , 3 )", K::kMissingLabel},
                           {":DICE_001"},
                           {":DICE_002"},
                           {"menu(00FFFF,000000,FFFFFF,000000)"},
                           {"     120,150 - 279,181  SCENE_1_ 左の森へ"},
                           {"     360,150 - 519,181  NOWHERE3 右の丘へ", K::kMissingLabel},
                           {"}"},
                           {"MeshMenu(120,372,00FFFF,000000,FFFFFF,000000,0)"},
                           {"    ASK___00 道を尋ねる"},
                           {"    TEA___00 お茶を頼む", K::kMissingLabel},
                           {"}"},
                           {":ASK___10"},
                           {"LoadPilot( other.plt , NOWHERE4 )", K::kMissingLabel},
                           {"LoadPilot( missing.plt , START___ )", K::kMissingFile},
                           {":SCENE_1_"},
                           {":SCENE_1_AGAIN", K::kLabelCollision},
                           {"}", K::kStrayBrace},
                           {""},
                           {"ページの一行目。"},
                           {"WaitClick", K::kSwallowed},
                           {":INPAGE__", K::kSwallowed},
                           {""},
                           {Repeat("あ", 40), K::kPageLimit},
                           {""},
                           {Repeat("い", 65), K::kLongLine},
                           {""},
                           {"一行目。"},
                           {"二行目。"},
                           {"三行目。"},
                           {"四行目。"},
                           {"五行目。"},
                           {"六行目。", K::kPageLimit},
                           {""},
                           {"WaitClick"},
                       });
  Script("other.plt", {
                          {":START___"},
                          {"CheckFlg( 1 )", K::kOpenBlock},
                          {"    START___"},
                          {"    START___"},
                      });
  Put("lf.plt", "// written with LF alone\nWaitClick\n");
  // The place in the list does not matter, since Found sorts it: lf.plt ends up between faults.plt
  // and other.plt.
  expected_.insert(expected_.begin(), Expected{"lf.plt", 1, K::kLineEnd});

  EXPECT_EQ(Found(), expected_);
}

// The long line is built so that the cut falls between characters: 63 い are 126 bytes in Shift-JIS
// and the x makes 127, so ろは starts the next read whole. With its 4 bytes and CR LF the line comes
// to 133. Both reasons must quote the script in UTF-8, although the file on disk is Shift-JIS.
TEST_F(Lint, ReasonsQuoteTheScriptInUtf8) {
  std::vector<LintFinding> f = FindingsFor({
      {"LoadPilot( quill.plt , 短い )"},
      {Repeat("い", 63) + "xろは"},
      {""},
  });
  // Stops the test here if the count is wrong, as the checks below index both findings.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].kind, K::kMissingLabel);
  EXPECT_EQ(f[0].reason,
            "LoadPilot: no label “短い” in quill.plt, so the script runs from its first line "
            "(docs/commands.md#loadpilot)");
  EXPECT_EQ(f[1].kind, K::kLongLine);
  EXPECT_EQ(
      f[1].reason,
      "a line of 133 bytes: the reader takes 127 at a time, so the part from “ろは” is read as a line of its own");
}

// A finding about a command's line names the command's entry in the
// reference; a finding about story text or the file names none.
TEST_F(Lint, FindingsAboutACommandNameItsEntry) {
  struct Case {
    std::vector<L> lines;
    std::string ends;  // how the first finding's reason ends
  };
  // The entry named is that of the command the line runs or was meant to run, not always the word
  // written: "Waitclick" points to wait, since its first characters are Wait. The last row is
  // story text too long for its page, so its reason ends with the fault and no entry.
  const Case cases[] = {
      {{{"SetFlag( 90 )"}}, " (docs/commands.md#setflag)"},
      {{{"SetFlag2( 90 , 1 )"}}, " (docs/commands.md#setflag2)"},
      {{{"CheckFlg( 1 )"}, {"nowhere"}, {"}"}}, " (docs/commands.md#checkflg)"},
      {{{"GOTO  two"}}, " (docs/commands.md#goto)"},
      {{{"MaskPut "}, {"1"}}, " (docs/commands.md#maskput)"},
      {{{"Waitclick"}}, " (docs/commands.md#wait)"},
      {{{"}"}}, " (docs/commands.md#brace)"},
      {{{"はじめ"}, {"WaitClick"}, {""}}, " (docs/commands.md#waitclick)"},
      {{{"はじめ"}, {Repeat("あ", 40)}, {""}}, "so a redraw cuts it"},
  };
  for (const Case& c : cases) {
    std::vector<LintFinding> f = FindingsFor(c.lines);
    // An assertion rather than an expectation, because f[0] is read next.
    ASSERT_FALSE(f.empty()) << c.lines[0].text;
    const std::string& r = f[0].reason;
    // Tests the end of the reason. The length is compared first because the subtraction is
    // unsigned: a reason shorter than the ending would wrap to a huge position, and compare would
    // throw.
    EXPECT_TRUE(r.size() >= c.ends.size() && r.compare(r.size() - c.ends.size(), c.ends.size(), c.ends) == 0)
        << c.lines[0].text << ": " << r;
  }
}

// The limit of 127 includes the line end. Two slashes and 123 x make 125 bytes, and CR LF fills
// the 127 exactly; one more x gives 128 and pushes the LF out alone.
TEST_F(Lint, ALongLineSplitsWhereTheReaderDoes) {
  // 125 characters and CR LF are one line; with 126 the LF is read as a line of its own.
  EXPECT_EQ(FindingsFor({{"//" + Repeat("x", 123)}, {""}}).size(), 0u);
  std::vector<LintFinding> f = FindingsFor({{"//" + Repeat("x", 124)}, {""}});
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].line, 1);
  EXPECT_EQ(f[0].reason, "a line of 128 bytes: the reader takes 127 at a time, so its LF is read as a line of its own");
}

TEST_F(Lint, TheRulesOfJumpsAsTheEngineFindsLabels) {
  struct Case {
    const char* what;
    std::vector<L> lines;
  };
  // Names built from a pattern count as words of 8 characters: R_002 has 5 and is not found
  // although the label exists, while RAND_002 is. DICE_%04d makes 9 characters, so draws 1 and 2
  // are both cut to DICE_000 and collide. In a list menu the entry's number goes into the seventh
  // character, so five entries of A_____00 need A_____10 to A_____50, and a sixth is out of range.
  const Case kCases[] = {
      {"a raw GOTO finds a short label", {{"GOTO OPEN"}, {":OPEN"}}},
      {"every label after the first of a name",
       {{":SAME____"}, {":SAME____", K::kLabelCollision}, {":SAME_____TOO", K::kLabelCollision}, {":OTHER___"}}},
      {"a GOTO with two blanks does not", {{"GOTO  OPEN____", K::kMissingLabel}, {":OPEN____"}}},
      {"a blank after the name is part of it", {{"GOTO OPEN ", K::kMissingLabel}, {":OPEN"}}},
      {"labels are matched in exact case", {{"GOTO Open____", K::kMissingLabel}, {":OPEN____"}}},
      {"a word finds only labels of 8", {{"LoadPilot( quill.plt , OPEN )", K::kMissingLabel}, {":OPEN"}}},
      {"a long label answers its first 8", {{"LoadPilot( quill.plt , OPEN_THE )"}, {":OPEN_THE_DOOR"}}},
      {"SetStackGoLabel names exactly 8", {{"SetStackGoLabel( BACK )", K::kMissingLabel}, {":BACK"}}},
      {"a CheckFlg block counts comment lines",
       {{"CheckFlg( 1 )"}, {"// not met:", K::kMissingLabel}, {"    MET_____"}, {"}"}, {":MET_____"}}},
      {"a pattern's labels are words: 8 characters", {{"RandJump( R_%03d , 2 , 2 )", K::kMissingLabel}, {":R_002"}}},
      {"RandJump with high one below low draws low", {{"RandJump( RAND_%03d , 2 , 1 )"}, {":RAND_002"}}},
      {"RandJump with low above high draws upwards",
       {{"RandJump( RAND_%03d , 5 , 1 )", K::kArguments}, {":RAND_005"}, {":RAND_006"}, {":RAND_007"}}},
      {"RandJump's pattern cut to 8 characters",
       {{"RandJump( DICE_%04d , 1 , 2 )", K::kLabelCollision}, {":DICE_0001"}}},
      {"a RandJump pattern that is no pattern", {{"RandJump( R_%s , 1 , 2 )", K::kArguments}}},
      {"a list menu's label falls back one count",
       {{"MeshMenu(120,372,00FFFF,000000,FFFFFF,000000,0)"}, {"    ASK___01 尋ねる"}, {"}"}, {":ASK___10"}}},
      {"a list menu with six entries",
       {{"MeshMenu(120,372,00FFFF,000000,FFFFFF,000000,0)"},
        {"    A_____00 一"},
        {"    A_____00 二"},
        {"    A_____00 三"},
        {"    A_____00 四"},
        {"    A_____00 五"},
        {"    A_____00 六", K::kOutOfRange},
        {"}"},
        {":A_____10"},
        {":A_____20"},
        {":A_____30"},
        {":A_____40"},
        {":A_____50"}}},
      {"a menu's entry that is a command line",
       {{"menu(00FFFF,000000,FFFFFF,000000)"}, {"WaitClick", K::kSwallowed}, {"}"}}},
      {"FlgShift( 3 ) keeps five counters in range",
       {{"FlgShift( 3 )"},
        {"MeshMenu(120,372,00FFFF,000000,FFFFFF,000000,0)"},
        {"    B_____00 一"},
        {"}"},
        {":B_____10"}}},
      {"a bare FlgShift multiplies the base", {{"FlgShift( 1 )"}, {"FlgShift", K::kArguments, K::kFlagIndex}}},
      {"MaskPut's fourth line is a command",
       {{"MaskPut2"},
        {"    0,  0,  0,  0,  0, 10, 10"},
        {"    0,  0,  0,  0,  0, 10, 10"},
        {"WaitClick", K::kSwallowed}}},
      {"a record line with a blank before its comma",
       {{"SlowMaskPut"}, {"    0, 10 , 0,  0,  0, 10, 10", K::kArguments}, {"    0,  0,  0,  0,  0, 10, 10"}, {"//"}}},
      {"a LoopAnime block of ten frames leaves its brace",
       {{"LoopAnime( 0 , 0 )"},
        {"    F"},
        {"    F"},
        {"    F"},
        {"    F"},
        {"    F"},
        {"    F"},
        {"    F"},
        {"    F"},
        {"    F"},
        {"    F"},
        {"}", K::kStrayBrace},
        {""}}},
  };
  // The picture that the ten frames of the LoopAnime case name. It is there so that the stray
  // brace is the only thing left to find.
  Put("F.BMP", "x");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so what the case before expected must go. The script needs no
    // such care, since the next one overwrites it.
    expected_.clear();
    std::vector<L> lines = c.lines;
    // The blank line ends a page of story text that a case may leave open. Without it the
    // WaitClick would be taken into that page and reported as swallowed, a finding the table does
    // not list.
    lines.push_back({""});
    lines.push_back({"WaitClick"});
    Script("quill.plt", lines);
    EXPECT_EQ(Found(), expected_);
  }
}

TEST_F(Lint, LinesThatBeginLikeACommand) {
  struct Case {
    const char* line;
    std::optional<LintKind> finding;
  };
  const Case kCases[] = {
      {"LoadBmp( BG , 0 , 0 )", K::kUnknownCommand},  // a word and a parenthesis
      {"PlayMusic( a.mid )", K::kUnknownCommand},     // whatever its first letter
      {"wait(0050)", K::kUnknownCommand},             // letter case
      {"GCLS", std::nullopt},
      {"goto START___", K::kUnknownCommand},
      {"WAITCLICK", K::kUnknownCommand},
      {"StopMuzic", K::kUnknownCommand},  // slightly misspelt, on a line of its own
      {"\tGCLS", K::kUnknownCommand},     // a command behind a tab
      {"Waiting", K::kTakenAsCommand},    // runs Wait, which then reads no number
      {"Popcorn", K::kTakenAsCommand},
      {"MaskPut(", K::kUnknownCommand},  // story text to the engine
      {"MaskPut", K::kUnknownCommand},   // without its blank
      {"CheckFlg", K::kUnknownCommand},
      {"SetFont( 20 )", std::nullopt},       // the page's font line
      {"SetFontSize( 20 )", K::kArguments},  // read as the font line, with no size
      {"wait a moment", std::nullopt},       // ASCII story text
      {"Gotoh said so.", std::nullopt},
      {"OK", std::nullopt},
      {"ウェイトクリック", std::nullopt},  // Shift-JIS story text
      {"Ｗａｉｔ(100)", std::nullopt},
      {"　WaitClick", std::nullopt},  // behind a full-width space: text meant as text
      {"ＷａｉｔＣｌｉｃｋ", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    std::vector<LintFinding> f = FindingsFor({{c.line}, {""}});
    // Comparing the kinds as a list, rather than looking for one, makes a second finding on the
    // line fail the case.
    std::vector<LintKind> kinds;
    for (const LintFinding& x : f) kinds.push_back(x.kind);
    // The table has room for one kind per line, and this line gives two, so its full list is
    // stated here. The string_view makes the comparison one of text; two char pointers would be
    // compared by address.
    if (std::string_view(c.line) == "Waiting") {
      // Wait then reads no number: the argument finding comes too.
      EXPECT_EQ(kinds, (std::vector<LintKind>{K::kTakenAsCommand, K::kArguments}));
      continue;
    }
    if (c.finding) {
      EXPECT_EQ(kinds, std::vector<LintKind>{*c.finding});
    } else {
      EXPECT_EQ(kinds, std::vector<LintKind>{});
    }
  }
}

// Story text whose first characters are a command's runs that command: the
// check names it and what it does; text the dispatcher shows stays quiet.
TEST_F(Lint, StoryLinesTheDispatcherRunsAsCommands) {
  struct Case {
    const char* line;
    // In the order the lint reports them. The story finding comes first where there is one, which
    // the check of the reason relies on, as it reads the first finding only.
    std::vector<LintKind> findings;
    const char* named = "";  // in the reason
    const char* above = "";  // a line before it
  };
  // The line's first characters decide, followed by what comes after them. "Pop goes" runs Pop,
  // "Popular" is a longer word and keeps its other kind, and "Python" begins like no command. A
  // command alone, or with a comment behind it, stays quiet, and for a GOTO the rest of the line
  // is its label, not story.
  const Case kCases[] = {
      {"Pop goes the weasel.", {K::kStoryAsCommand}, "the program closes"},
      {"Push the door open.", {K::kStoryAsCommand}, "runs Push"},
      {"Pop music was playing.",
       {K::kStoryAsCommand},
       "Push on line 1, so the lines between play again in a loop",
       "Push"},
      {"LOCATE THE KEY", {K::kStoryAsCommand}, "runs LOCATE"},
      {"Wait... who are you?", {K::kStoryAsCommand, K::kArguments}, "runs Wait"},
      {"GCLS is what the old ones said.", {K::kStoryAsCommand}, "clears"},
      {"StopMusic now, she said.", {K::kStoryAsCommand}, "stops the music"},
      {"Pop(ポップ)は音楽です。", {K::kStoryAsCommand}, "runs Pop"},
      {"Pop", {}},
      {"Push", {}},
      {"WaitClick", {}},
      {"Wait(0050)", {}},
      {"LOCATE(220,208,0)", {}},
      {"WaitClick // the door", {}},
      {"Wait(0050) // a pause", {}},
      {"GOTO START___", {K::kMissingLabel}},  // a jump's label follows its blank
      {"Python(パイソン)は言語です。", {}},
      {"Python is a language.", {}},
      {"Popular songs played.", {K::kTakenAsCommand}},  // a longer word: found as before
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    std::vector<L> lines = {{c.line}, {""}, {"WaitClick"}};
    if (*c.above) lines.insert(lines.begin(), L{c.above});
    std::vector<LintFinding> f = FindingsFor(lines);
    std::vector<LintKind> kinds;
    for (const LintFinding& x : f) kinds.push_back(x.kind);
    EXPECT_EQ(kinds, c.findings);
    if (!f.empty()) {
      EXPECT_NE(f[0].reason.find(c.named), std::string::npos) << f[0].reason;
    }
  }
}

// Each page against the window it is shown in: the last MesWindowCustum (its
// columns and rows) reached on the way to it.
TEST_F(Lint, PagesLargerThanTheirWindow) {
  // The fifth number is the columns and the sixth the rows, here 25 and 4, as the reason checked
  // at the end of this test spells out. The next window differs in its rows alone.
  const L four_rows{"MesWindowCustum( 40 , 300 , 20 , 20 , 25 , 4 , 0 , 4 , 2 )"};
  const L six_rows{"MesWindowCustum( 40 , 300 , 20 , 20 , 25 , 6 , 0 , 4 , 2 )"};
  const L line{"ことばがある。"};
  // Wide enough to leave a window of 25 columns, yet short enough to pass where no window has been
  // reached, so one line serves both cases.
  const std::string wide = Repeat("あ", 36);  // 72 bytes, 36 cells
  struct Case {
    const char* name;
    std::vector<L> lines;
  };
  // Width is counted in cells of two bytes. Twenty-five あ fill 25 cells, and so do 25 pairs "ab",
  // both 50 bytes. "a", 24 あ and "b" are 50 bytes as well, but each lone letter takes a cell of
  // its own: 1 + 24 + 1 = 26, one too many. For rows the finding falls on the first line that no
  // longer fits, the fifth of a window of four.
  const std::vector<Case> kCases = {
      {"five lines in four rows", {four_rows, {""}, line, line, line, line, {"おわり。", K::kOutsideWindow}}},
      {"four lines in four rows", {four_rows, {""}, line, line, line, line}},
      {"72 bytes in 25 columns", {four_rows, {""}, {wide, K::kOutsideWindow}}},
      {"50 bytes in 25 columns", {four_rows, {""}, {Repeat("あ", 25)}}},
      {"50 one-byte characters in 25 columns", {four_rows, {""}, {Repeat("ab", 25)}}},
      {"a lone one-byte character takes a cell", {four_rows, {""}, {"a" + Repeat("あ", 24) + "b", K::kOutsideWindow}}},
      {"no window reached", {line, line, line, line, line, {""}, {wide}}},
      {"the last window counts", {four_rows, six_rows, {""}, line, line, line, line, line}},
      {"the window is kept past a label",
       {four_rows, {":START___"}, {""}, line, line, line, line, {"おわり。", K::kOutsideWindow}}},
      {"a page after a larger window",
       {six_rows,
        {""},
        line,
        line,
        line,
        line,
        line,
        {""},
        four_rows,
        {""},
        line,
        line,
        line,
        line,
        {"おわり。", K::kOutsideWindow}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    expected_.clear();
    std::vector<L> lines = c.lines;
    lines.push_back({""});
    lines.push_back({"WaitClick"});
    Script("quill.plt", lines);
    EXPECT_EQ(Found(), expected_);
  }
  // The finding names the page, the window and its size.
  std::vector<LintFinding> f = FindingsFor({four_rows, {""}, line, line, line, line, line, {""}});
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].reason,
            "text line 5 of the page from line 3: the window of MesWindowCustum on line 1 has 4 rows of 25 columns, "
            "so this line is drawn below its frame and never erased");
}

// The exit code is 2 when there is no game to check, 0 when nothing was found and 1 when something
// was. The same two streams serve all four runs and are not reset, so the exact match at the end
// would also fail if an earlier run had written to `out`.
TEST_F(Lint, TheModeSaysWhatItFoundAndExitsByIt) {
  std::ostringstream out, err;
  EXPECT_EQ(RunLint((dir_ / "none").string(), out, err), 2);
  EXPECT_NE(err.str().find("is no folder"), std::string::npos);
  EXPECT_EQ(RunLint(dir_.string(), out, err), 2);  // no start script
  EXPECT_EQ(out.str(), "");

  // The start script is found under a name in capitals, and the findings below give that name as
  // it stands in the folder.
  Script("QUILL.PLT", {{"WaitClick"}});
  EXPECT_EQ(RunLint(dir_.string(), out, err), 0);
  EXPECT_EQ(out.str(), "");

  Script("QUILL.PLT", {{"WaitClick"}, {"GOTO NOWHERE"}, {"gcls"}, {""}});
  EXPECT_EQ(RunLint(dir_.string(), out, err), 1);
  EXPECT_EQ(out.str(),
            "QUILL.PLT:2: GOTO: no label “NOWHERE” in QUILL.PLT, so the script goes on after the line "
            "(docs/commands.md#goto)\n"
            "QUILL.PLT:3: “gcls” names no command, so the line is shown as story text "
            "(commands are matched in exact case: GCLS)\n");
}

// The check finds what it does with a line from the row of the command
// table the line runs: a row the check does not know would go unchecked.
TEST(LintTable, EveryRowOfTheCommandTableHasItsCheckOrNeedsNone) {
  for (const Command& row : CommandTable()) {
    // Names the row in a failure. With an expectation in the loop instead of an assertion, one run
    // lists all rows that lack a check.
    SCOPED_TRACE(row.name);
    EXPECT_NE(lint::CheckKindOf(row), lint::RowCheck::kMissing);
  }
}

// A mode given without its folder comes back as an error text in the parsed options, which the
// caller has to look at before using lint_dir.
TEST(LintOptions, TheModeIsAnOption) {
  EXPECT_EQ(ParseOptions({"--lint", "g"}).lint_dir, "g");
  EXPECT_EQ(ParseOptions({"--lint"}).error, "--lint needs a value");
  EXPECT_NE(UsageText().find("--lint DIR"), std::string::npos);
}

TEST(LintDemo, TheDemoGameIsClean) {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  // Must stop the test when the variable is not set: the calls below build a path and a string
  // from this pointer, which a null pointer does not allow.
  ASSERT_NE(game, nullptr) << "the tests are run by CTest, which names the demo folder";
  std::vector<LintFinding> f = LintGame(game);
  // Turns each finding into a failure of its own with its file, line and reason, so a broken demo
  // script can be mended from the test's output. The run below then checks that the mode itself
  // ends with 0 on the same folder.
  for (const LintFinding& x : f) ADD_FAILURE() << x.file << ":" << x.line << ": " << x.reason;
  std::ostringstream out, err;
  EXPECT_EQ(RunLint(game, out, err), 0) << out.str() << err.str();
}

}  // namespace
}  // namespace quillo
