/*
 * Checks commands that take in lines after their own, and the random jump, whose labels are built
 * from numbers. Each method gets the index of the command's line, walks the lines as the engine
 * would consume them and reports through Add. It returns the index of the first line the command
 * did not take, or the line count when the file ends first, so that block lines are not read a
 * second time as commands. Label checks share HasLabel and Jump, which look in the script being
 * linted.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/lint/command_words.h"
#include "app/lint/script_lint.h"
#include "app/lint/text.h"
#include "core/bytes.h"
#include "core/random.h"
#include "graphics/picture_commands.h"
#include "reader/labels.h"
#include "reader/scan.h"
#include "screens/choice_menu.h"
#include "script/flags.h"

// The blocks a command reads beyond its line, and the random jump's labels.

namespace quillo::lint {

// Collects the labels up to the closing brace, then checks the first two: entry 0 is taken when
// the condition fails, entry 1 when it holds. Each entry keeps its own line index, so a bad label
// is reported where it is written, while a missing entry is reported at the command.
size_t ScriptLint::Branch(size_t i, const Command&, const ScanResult& a) {
  struct Entry {
    size_t at;
    char tag[kLabelNameSize];
  };
  std::vector<Entry> entries;
  size_t n = s_.lines.size();
  size_t j = i + 1;
  for (; j < n && First(Text(j)) != '}'; ++j) {
    // Surplus lines are skipped rather than ending the loop, because the brace must still be found
    // to know where the block stops.
    if (entries.size() >= static_cast<size_t>(kMenuEntries)) continue;
    Entry e{j, {}};
    std::string_view line = Text(j);
    TagOf(line.size() >= kBranchLabelColumn ? line.substr(kBranchLabelColumn) : std::string_view(), e.tag);
    entries.push_back(e);
  }
  std::string word(LeadingWord(Text(i)));
  if (j == n) Add(i, LintKind::kOpenBlock, word + "'s branch block runs to the end of the file: no line begins with }");
  if (a.Has(0) && a.Word(0).size() > static_cast<size_t>(kFlagCount)) {
    Add(i, LintKind::kOutOfRange,
        "a condition of " + std::to_string(a.Word(0).size()) + " characters: at most " + std::to_string(kFlagCount) +
            ", one for each flag");
  }
  const char* when[2] = {"when the condition is not met", "when it is met"};
  for (size_t k = 0; k < 2; ++k) {
    if (k >= entries.size()) {
      Add(i, LintKind::kMissingLabel,
          word + "'s branch block gives no label for " + std::string(when[k]) + ", so the script goes on after it");
      continue;
    }
    Jump(entries[k].at, s_, entries[k].tag, word + " " + when[k],
         "the script goes on after the block" + EveryLineCounts(Text(entries[k].at)), false);
  }
  return j < n ? j + 1 : n;
}

// Checks both menu forms, which differ in entry limit, label column and how a label is formed. A
// plain menu jumps to the label as written; a list menu rewrites its end for each entry and also
// counts choices in flags.
size_t ScriptLint::Menu(size_t i, const Command& c, bool list) {
  size_t n = s_.lines.size();
  size_t j = i + 1;
  int count = 0;
  int limit = list ? kListEntries : kMenuEntries;
  std::string word(CommandWord(c));
  bool counters_reported = false;
  for (; j < n && First(Text(j)) != '}'; ++j, ++count) {
    std::string_view line = Text(j);
    if (count == limit) {
      Add(j, LintKind::kOutOfRange,
          std::string(word) + " holds " + std::to_string(limit) + " entries: this one and any after it are dropped");
    }
    // The count goes on past the limit, so the message above appears once per menu while the loop
    // still looks for the brace.
    if (count >= limit) continue;
    if (const Command* taken = WrittenCommand(line)) {
      Add(j, LintKind::kSwallowed,
          std::string("read as an entry of the ") + word + " above, not run as " + std::string(CommandWord(*taken)));
      // The swallowed command still uses up an entry: the loop's step raises count, so later
      // entries keep the numbers the engine gives them.
      continue;
    }
    char tag[kLabelNameSize];
    std::string entry = std::string(word) + " entry " + std::to_string(count + 1);
    if (!list) {
      TagOf(line.size() > kMenuLabelColumn ? line.substr(kMenuLabelColumn) : std::string_view(), tag);
      Jump(j, s_, tag, entry, "the script goes on after the menu" + EveryLineCounts(line), false);
      continue;
    }
    // The label's last two characters become the entry's number and how
    // often it was taken; the first choice falls back one count at most.
    TagOf(line.size() > kListLabelColumn ? line.substr(kListLabelColumn) : std::string_view(), tag);
    // For the third entry count is 2, so the seventh character becomes '3'. If that label is
    // missing and the eighth character is '1', the same label ending in '0' is tried as well; one
    // ending in '0' has nothing to fall back to.
    tag[6] = static_cast<char>('1' + count);
    bool found = HasLabel(s_, tag);
    if (!found && static_cast<int8_t>(tag[7]) > '0') {
      char before[kLabelNameSize];
      std::memcpy(before, tag, sizeof before);
      --before[7];
      found = HasLabel(s_, before);
    }
    if (!found) Jump(j, s_, tag, entry + " on its first choice", "the menu stays up" + EveryLineCounts(line), false);
    // Worked out in 64 bits so that an extreme FlagBase can't overflow before the range test. One
    // report per menu is enough, and none is made once base_reported_ is set.
    int64_t k = int64_t{kListCounterFlag} + flag_base_ + count;
    if (!base_reported_ && !counters_reported && (k < 0 || k >= kFlagCount)) {
      Add(j, LintKind::kFlagIndex,
          entry + " counts its choices in flag " + std::to_string(k) + " (" + std::to_string(kListCounterFlag) +
              " + FlagBase " + std::to_string(flag_base_) + " + " + std::to_string(count) + "), past " +
              std::to_string(kFlagCount - 1) + ": choosing it ends the program");
      counters_reported = true;
    }
  }
  if (j == n)
    Add(i, LintKind::kOpenBlock, std::string(word) + "'s entries run to the end of the file: no line begins with }");
  return j < n ? j + 1 : n;
}

// The length is fixed and no brace ends it: with 2 records, lines i+1 and i+2 are records, i+3 is
// read and ignored, and the result is i+4. The loop therefore runs to k == records inclusive, and
// a command on any of these lines is reported as swallowed.
size_t ScriptLint::Records(size_t i, int records) {
  size_t n = s_.lines.size();
  std::string word(LeadingWord(Text(i)));
  for (int k = 0; k <= records; ++k) {
    size_t j = i + 1 + static_cast<size_t>(k);
    if (j >= n) {
      Add(i, LintKind::kOpenBlock,
          word + " reads " + std::to_string(records) + " record lines and one more, but the file ends first");
      return n;
    }
    std::string_view line = Text(j);
    if (const Command* c = WrittenCommand(line)) {
      std::string as = k < records ? "a record line" : "the line it ignores";
      Add(j, LintKind::kSwallowed,
          "read as " + word + "'s " + as + " (it takes " + std::to_string(records) +
              " records and one more line), so " + std::string(CommandWord(*c)) + " is not run");
      continue;
    }
    if (k < records) {
      ScanResult a = ScanArgs(line, kBlitRecordFormat);
      int numbers = Conversions(kBlitRecordFormat);
      if (a.count < numbers) {
        Add(j, LintKind::kArguments,
            word + "'s record line reads " + std::to_string(a.count) + " of its " + std::to_string(numbers) +
                " numbers (its form is \xE2\x80\x9C" + std::string(kBlitRecordFormat) +
                "\xE2\x80\x9D: each comma right after its number)");
      }
    } else if (static_cast<unsigned char>(First(line)) >= 0x80) {
      // Only a first byte outside ASCII marks the ignored line as story text; other lines that are
      // no command pass without a finding.
      Add(j, LintKind::kSwallowed,
          "read as the line " + word + " ignores (it takes " + std::to_string(records) +
              " records and one more line), so this text is never shown");
    }
  }
  return i + 2 + static_cast<size_t>(records);
}

// Reads frame lines until a brace or until kLoopFrames named frames are found. Swallowed commands
// and lines without a name don't count as frames, so the block may span more lines than that
// limit. Since j moves on as the line is fetched, findings use j - 1.
size_t ScriptLint::Frames(size_t i, const Command& c, const ScanResult&) {
  std::string word(CommandWord(c));
  size_t n = s_.lines.size();
  size_t j = i + 1;
  int frames = 0;
  while (frames < kLoopFrames) {
    if (j >= n) {
      Add(i, LintKind::kOpenBlock, word + "'s frame lines run to the end of the file: no line begins with }");
      return n;
    }
    std::string_view line = Text(j++);
    if (First(line) == '}') return j;
    if (const Command* taken = WrittenCommand(line)) {
      Add(j - 1, LintKind::kSwallowed,
          "read as a frame line of " + word + ", so " + std::string(CommandWord(*taken)) + " is not run");
      continue;
    }
    // The name from the fifth character, without the line end, cut at its first ".".
    std::string_view name = WithoutLineEnd(line.size() > 4 ? line.substr(4) : std::string_view());
    // The written extension is dropped: a name of SKY.PCX is checked as SKY.BMP.
    name = name.substr(0, name.find('.'));
    if (name.empty()) {
      Add(j - 1, LintKind::kArguments, "a " + word + " frame line without a name (it starts at the fifth character)");
      continue;
    }
    CheckPicture(j - 1, word, std::string(name) + ".BMP");
    ++frames;
  }
  // With the limit reached, the next line has not been consumed. If it is a brace, its index is
  // kept and the brace itself is left to the caller.
  if (j < n && First(Text(j)) == '}') brace_after_frames_ = j;
  return j;
}

size_t ScriptLint::RandomJump(size_t i, const Command& c, const ScanResult& a) {
  if (!a.Has(2)) return i + 1;
  std::string word(CommandWord(c));
  std::string_view pattern = a.Word(0);
  int32_t low = a.Int(1), high = a.Int(2);
  // Bounds 1 and 6 give a span of 6 and the values 1-6. Reversed, 6 and 1 give -4, whose size 4
  // means 6-9, and that is reported. A high bound just one below the low gives 0, which draws the
  // low value alone and is not reported.
  int32_t span = Wrapping(int64_t{high} - low + 1);
  int64_t count = span == 0 ? 1 : std::min<int64_t>(std::llabs(int64_t{span}), kRandomValues);
  std::string drawn = std::to_string(low);
  if (count > 1) drawn += "-" + std::to_string(Wrapping(int64_t{low} + count - 1));
  if (high < low - int64_t{1}) {
    Add(i, LintKind::kArguments,
        word + "'s low bound is above its high one, so the engine draws " + drawn + ", not " + std::to_string(high) +
            "-" + std::to_string(low));
  }
  std::vector<std::string> missing;
  int64_t missing_count = 0;
  std::string hint;
  std::map<std::string, std::string> cut;  // an 8-byte tag and the first longer label that gave it
  bool cut_reported = false;
  std::string label;
  for (int64_t k = 0; k < count; ++k) {
    int32_t v = Wrapping(int64_t{low} + k);
    if (!FormatLabelPattern(pattern, v, label)) {
      Add(i, LintKind::kArguments,
          word + "'s pattern " + Quote(pattern) +
              " may hold one integer conversion (as in DICE_%03d) and nothing else, so the engine does not jump");
      return i + 1;
    }
    char tag[kLabelNameSize];
    TagOf(label, tag);
    if (label.size() > 8 && !cut_reported) {
      // With SCENE_%03d, the values 1 and 2 give SCENE_001 and SCENE_002, both cut to SCENE_00.
      // The second finds the first's label under that tag, and the collision is reported once for
      // the whole command.
      auto [it, fresh] = cut.emplace(std::string(TagText(tag)), label);
      if (!fresh && it->second != label) {
        Add(i, LintKind::kLabelCollision,
            word + "'s pattern gives labels of " + std::to_string(label.size()) +
                " characters, but a jump compares 8: " + Quote(it->second) + " and " + Quote(label) + " both go to " +
                Quote(it->first));
        cut_reported = true;
      }
    }
    if (HasLabel(s_, tag)) continue;
    ++missing_count;
    // Four names at most are spelled out; with 6 missing the message ends in "and 2 more". The
    // hint comes from the first missing label only.
    if (missing.size() < 4) missing.push_back(Quote(TagText(tag)));
    if (missing_count == 1) hint = ShortLabelHint(s_, TagText(tag));
  }
  if (missing_count == 0) return i + 1;
  std::string names;
  for (size_t k = 0; k < missing.size(); ++k) names += (k ? ", " : "") + missing[k];
  if (missing_count > static_cast<int64_t>(missing.size())) {
    names += " and " + std::to_string(missing_count - static_cast<int64_t>(missing.size())) + " more";
  }
  Add(i, LintKind::kMissingLabel,
      word + " draws " + drawn + ": no label " + names + " in " + s_.name + ", so the script goes on after the line" +
          hint);
  return i + 1;
}

}  // namespace quillo::lint
