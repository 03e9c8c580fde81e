// Recognising commands by their prefixes, and reading their arguments.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "reader/dispatcher.h"
#include "reader/scan.h"
#include "script/commands.h"

namespace quillo {
namespace {

const char* Recognised(const std::string& line) {
  const Command* c = FindCommand(line);
  return c ? c->name : "(story text)";
}

TEST(Dispatch, LinesAreRecognisedByPrefixInTableOrder) {
  struct Case {
    const char* line;
    const char* command;
  };
  // The first row whose prefix fits wins, so longer names have to stand before shorter ones that
  // begin them: WaitClick before Wait, and StartKutipaku2 before StartKutipaku. LoadAnime has no
  // such second row, so LoadAnime2 is recognised as LoadAnime.
  const Case kCases[] = {
      {"CheckFlg( 12 )\r\n", "CheckFlg("},
      {"CheckFlg2( 12 )\r\n", "CheckFlg2"},
      {"SetFlag( 3 )\r\n", "SetFlag("},
      {"SetFlag2( 3 , 4 )\r\n", "SetFlag2"},
      {"SetFlag 3\r\n", "(story text)"},
      {"StartKutipaku2(0,  1,  2,  3,  4,  5,  6)\r\n", "StartKutipaku2"},
      {"StartKutipaku(0,  1,  2,  3,  4,  5,  6)\r\n", "StartKutipaku"},
      {"WaitClick\r\n", "WaitClick"},
      {"Waiting\r\n", "Wait"},  // any line that begins with Wait
      {"Wait(0200)\r\n", "Wait"},
      {"Wave( v001.SAY )\r\n", "Wave("},
      {"WaveOnly( door.wav )\r\n", "WaveOnly"},
      {"Wave v001\r\n", "(story text)"},
      {"MaskPut \r\n", "MaskPut "},
      {"MaskPut2\r\n", "MaskPut2"},
      {"MaskPut(\r\n", "(story text)"},
      {"LoadAnime( a , 1 , 2 , 3 , 4 )\r\n", "LoadAnime"},
      {"LoadAnime2( a , 1 , 2 , 3 , 4 )\r\n", "LoadAnime"},
      {"LoopTilClic\r\n", "LoopTilClick"},  // eleven characters are compared
      {"ChangeMous\r\n", "ChangeMouse"},
      {"Popcorn\r\n", "Pop"},
      {"Pushed\r\n", "Push"},
      {"GCLSX\r\n", "GCLS"},
      {"menu(0,0,0,0)\r\n", "menu"},
      {"g_str( 1 , 2 , a , 0 , 0 )\r\n", "g_str"},
      {"}\r\n", "}"},
      {" GOTO START___\r\n", "(story text)"},  // commands start in the first column
      {"\tPop\r\n", "(story text)"},
      {"SetFont( 20 )\r\n", "(story text)"},  // a font line is a text-page line
      {"Custumup(1)\r\n", "Custumup"},
      {"Pop", "Pop"},
      {"Po", "(story text)"},  // a line that ends early differs
      {"", "(story text)"},
  };
  for (const Case& c : kCases) EXPECT_STREQ(Recognised(c.line), c.command) << c.line;
}

TEST(Dispatch, TheTableKeepsItsNamesAndFirstLetters) {
  // A command with a new first letter fails here until its letter is added to this list.
  const std::string letters = "CDEFGIKLMNPRSWgm}";
  // The rows are taken by reference because the last check compares addresses; a copy would never
  // be the row that FindCommand returns.
  for (const Command& c : CommandTable()) {
    EXPECT_NE(letters.find(c.name[0]), std::string::npos) << c.name;
    // The count may be shorter than the name, as with LoopTilClick, but not longer, since the
    // comparison would then run past the name's last letter.
    EXPECT_LE(static_cast<size_t>(c.compared), std::strlen(c.name)) << c.name;
    EXPECT_EQ(FindCommand(c.name), &c) << c.name << " is shadowed by an earlier row";
  }
}

// Numbers and words share one count of positions. In the LoadBMP case the word BG holds position
// 0, so nums starts with a 0 that only fills the place.
struct ScanCase {
  const char* line;
  const char* format;
  int count;
  std::vector<int32_t> nums;       // the numbers, by position
  std::vector<std::string> words;  // the words, by position ("" where a number stands)
};

TEST(Scan, FollowsTheFormattedReadingRules) {
  // A width counts characters, sign included: %3d takes -10 from -100, and the 0 left over is no
  // comma, so reading stops with two arguments. A word ends only at white space, which is why
  // "a.plt,START___)" is read as one. Numbers keep 32 bits: 4294967297 is 2^32 + 1 and gives 1,
  // and FFFFFFFF gives -1.
  const ScanCase kCases[] = {
      {"Wait(0200)\r\n", "Wait(%4d)", 1, {200}, {}},
      {"Wait(12345)\r\n", "Wait(%4d)", 1, {1234}, {}},  // four characters at most
      {"Wait( 75)\r\n", "Wait(%4d)", 1, {75}, {}},      // blanks before a number are skipped
      {"Waiting\r\n", "Wait(%4d)", 0, {}, {}},
      {"Wait(-12)\r\n", "Wait(%4d)", 1, {-12}, {}},
      {"FlgShift( 37 )\r\n", "FlgShift( %01d )", 1, {3}, {}},
      {"FlgShift()\r\n", "FlgShift( %01d )", 0, {}, {}},
      {"SetFlag2(4,5)\r\n", "SetFlag2( %d , %d )", 2, {4, 5}, {}},  // a blank matches no white space too
      {"SetFlag2( 4 5 )\r\n", "SetFlag2( %d , %d )", 1, {4}, {}},   // stops at the missing comma
      {"PutBMP(1,  0,  0,  0,  0,639,399)\r\n",
       "PutBMP(%1d,%3d,%3d,%3d,%3d,%3d,%3d)",
       7,
       {1, 0, 0, 0, 0, 639, 399},
       {}},
      {"PutBMP(1,100 , 50,0,0,1,1)\r\n",
       "PutBMP(%1d,%3d,%3d,%3d,%3d,%3d,%3d)",
       2,
       {1, 100},
       {}},  // blank before a comma
      {"PutBMP(12,0,0,0,0,0,0)\r\n",
       "PutBMP(%1d,%3d,%3d,%3d,%3d,%3d,%3d)",
       1,
       {1},
       {}},  // one digit, then '2' is no comma
      {"PutBMP(1,-99,1000,0,0,0,0)\r\n", "PutBMP(%1d,%3d,%3d,%3d,%3d,%3d,%3d)", 3, {1, -99, 100}, {}},
      {"PutBMP(1,-100,0,0,0,0,0)\r\n", "PutBMP(%1d,%3d,%3d,%3d,%3d,%3d,%3d)", 2, {1, -10}, {}},
      {"SetFontColor(ff8000)\r\n", "SetFontColor(%lx)", 1, {0xFF8000}, {}},
      {"g_boxfill( 1 , 2 , 3 , 4 , 0x00FF00 )\r\n",
       "g_boxfill( %d , %d , %d , %d , %lX )",
       5,
       {1, 2, 3, 4, 0x00FF00},
       {}},
      {"g_boxfill( 1 , 2 , 3 , 4 , FFFFFFFF )\r\n", "g_boxfill( %d , %d , %d , %d , %lX )", 5, {1, 2, 3, 4, -1}, {}},
      {"LoadPilot( a.plt , START___ )\r\n", "LoadPilot( %s , %s )", 2, {}, {"a.plt", "START___"}},
      {"LoadPilot(a.plt,START___)\r\n", "LoadPilot( %s , %s )", 1, {}, {"a.plt,START___)"}},
      {"LoadPilot( a.plt )\r\n", "LoadPilot( %s , %s )", 1, {}, {"a.plt"}},
      {"LoadBMP( BG , 3 , 1 )\r\n", "LoadBMP( %s , %d , %d )", 3, {0, 3, 1}, {"BG"}},
      {"Custumup(4294967297)\r\n", "Custumup(%d)", 1, {1}, {}},  // 32-bit, wrapping
      {"Custumup(+7)\r\n", "Custumup(%d)", 1, {7}, {}},
      {"Custumup(-)\r\n", "Custumup(%d)", 0, {}, {}},
      {"SetMode(\r\n", "SetMode( %s )", 0, {}, {}},  // nothing left for the word
      {"SetMode( PLAY)\r\n", "SetMode( %s )", 1, {}, {"PLAY)"}},
  };
  for (const ScanCase& c : kCases) {
    // The count covers only the arguments read before the first mismatch, so a line that breaks
    // off early still delivers its first values.
    ScanResult r = ScanArgs(c.line, c.format);
    EXPECT_EQ(r.count, c.count) << c.line;
    for (size_t i = 0; i < c.nums.size(); ++i) {
      // A position that holds a word has no number to compare.
      if (i < c.words.size() && !c.words[i].empty()) continue;
      EXPECT_EQ(r.Int(static_cast<int>(i)), c.nums[i]) << c.line << " number " << i;
    }
    for (size_t i = 0; i < c.words.size(); ++i) {
      if (!c.words[i].empty()) {
        EXPECT_EQ(r.Word(static_cast<int>(i)), c.words[i]) << c.line << " word " << i;
      }
    }
    // Commands can rely on these defaults: after "SetFlag2( 4 5 )" the second number is 0, not
    // something left from an earlier line.
    for (int i = r.count; i < kMaxScanArgs; ++i) {
      EXPECT_EQ(r.Int(i), 0) << c.line << ": an argument not read starts at 0";
      EXPECT_EQ(r.Word(i), "");
    }
  }
}

TEST(Scan, AWordIsKeptWholeUpToTheLineAndEndsAtItsZero) {
  // A word of 120 letters must come back uncut, so that a limit on its length is left to the
  // command that uses it.
  std::string word(120, 'w');
  ScanResult r = ScanArgs("CheckFlg( " + word + " )\r\n", "CheckFlg( %s )");
  EXPECT_EQ(r.Word(0), word);
  // The blank after \0 matters: written as \034 the digits would be read as one octal character.
  char line[] = "SetFlag( 12\0 34 )";
  // The length is given explicitly because a view made from the bare array would end at the zero
  // and never hand ScanArgs the rest. The 1 taken off is the literal's own terminator.
  EXPECT_EQ(ScanArgs(std::string_view(line, sizeof line - 1), "SetFlag( %d )").Int(0), 12);
}

}  // namespace
}  // namespace quillo
