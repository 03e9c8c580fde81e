/*
 * Decides which command a line is written as and, when it is not quite one, what its writer may
 * have meant. FindCommand picks a row, and LooksLike then asks for the command's whole word.
 * MeantBy gathers the near misses from the same table, and BeginsLikeCommand weighs them against
 * the shape of the line, so that story text is not reported for a chance likeness.
 */
#include "app/lint/command_words.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "anim/sprite.h"
#include "app/lint/text.h"
#include "message/text_display.h"
#include "script/commands.h"
#include "script/control.h"
#include "script/flags.h"

namespace quillo::lint {
namespace {

// The second word the sheet row is written as, told from its first by the tenth character.
const std::string_view kMaskedSheetWord = LeadingWord(kMaskedSheetFormat);

// Built on the first call and kept from then on. Rows without a word, as the brace's, are left
// out, and the second sheet word is added by hand because it shares the first one's row.
const std::vector<std::string>& CommandWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w;
    for (const Command& c : CommandTable()) {
      if (!CommandWord(c).empty()) w.emplace_back(CommandWord(c));
    }
    w.emplace_back(kMaskedSheetWord);
    return w;
  }();
  return words;
}

}  // namespace

const Command& RowOf(CommandHandler handler) {
  for (const Command& c : CommandTable()) {
    if (c.handler == handler) return c;
  }
  // A handler that stands in no row gives the last row instead of an error. The table must not be
  // empty.
  return CommandTable().back();
}

std::string_view CommandWord(const Command& c) { return LeadingWord(c.name); }

std::string EntryAnchor(const Command& c) {
  std::string anchor;
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char can hold.
  for (char ch : CommandWord(c)) anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return anchor.empty() ? "brace" : anchor;
}

std::string EntryPointer(const Command& c) { return "(docs/commands.md#" + EntryAnchor(c) + ")"; }

bool LooksLike(std::string_view line, const Command& c) {
  // The brace has no word to compare, so the row found is enough.
  if (c.handler == LoopBrace) return true;
  std::string_view word = LeadingWord(line);
  if (c.handler == LoadAnime) return word == CommandWord(c) || word == kMaskedSheetWord;
  return word == CommandWord(c);
}

const Command* WrittenCommand(std::string_view line) {
  // Null covers two cases: no row was found, or the line's word only begins like the command's.
  const Command* c = FindCommand(line);
  return c && LooksLike(line, *c) ? c : nullptr;
}

int Conversions(const char* format) {
  int n = 0;
  for (const char* f = format; *f; ++f) {
    if (*f != '%') continue;
    // Both characters of "%%" are skipped, since it reads nothing: "%d,%s%%" counts 2.
    if (f[1] == '%') {
      ++f;
      continue;
    }
    ++n;
  }
  return n;
}

std::string Meant::Hint() const {
  // Only the strongest guess is told: a longer name first, then another letter case, then a likely
  // misspelling.
  if (longer) return " (the command is written " + Quote(longer->name) + ")";
  if (!same_case.empty()) return " (commands are matched in exact case: " + same_case + ")";
  if (!nearest.empty()) return " (" + nearest + "?)";
  return "";
}

Meant MeantBy(std::string_view word, const Command* taken) {
  Meant m;
  for (const Command& c : CommandTable()) {
    // The words are equal but the row's full name goes on, so the character missing after the word
    // is what kept the line from matching.
    if (CommandWord(c) == word && std::strlen(c.name) > word.size()) m.longer = &c;
  }
  std::string_view own = taken ? CommandWord(*taken) : std::string_view();
  // Distances of 0 to 2 qualify. The comparison below is strict, so among words equally near the
  // first in the list stays: distances 2, 1, 1 keep the second word.
  size_t best = 3;
  for (const std::string& w : CommandWords()) {
    // The word itself and the command already taken would be no help as suggestions.
    if (w == word || w == own) continue;
    if (Lower(w) == Lower(word)) m.same_case = w;
    size_t d = Distance(word, w);
    if (d < best) best = d, m.nearest = w;
  }
  return m;
}

std::optional<std::string> BeginsLikeCommand(std::string_view line) {
  size_t blanks = line.find_first_not_of(" \t");
  if (blanks == std::string_view::npos) return std::nullopt;
  // Behind a blank only an exactly written command is reported; near misses there pass as text.
  if (blanks > 0) {
    if (const Command* c = WrittenCommand(line.substr(blanks))) {
      return "begins with a blank, so it is shown as story text, not run as " + std::string(CommandWord(*c)) +
             " (commands start in the first column)";
    }
    return std::nullopt;
  }
  std::string_view word = LeadingWord(line);
  if (word.empty() || IsDigit(word[0])) return std::nullopt;
  // The text display's own font line, which the dispatcher hands over as story text.
  if (StartsWith(line, kFontLine)) return std::nullopt;
  std::string_view rest = line.substr(word.size());
  bool alone = Trimmed(rest).empty();
  Meant m = MeantBy(word);
  std::string named = "\xE2\x80\x9C" + std::string(word);
  std::string text = " names no command, so the line is shown as story text" + m.Hint();
  // A word and a parenthesis, unless the line goes on in Shift-JIS and the
  // word is like no command's: then it is prose, as "Python(パイソン)は".
  bool prose = std::any_of(line.begin(), line.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
  if (First(rest) == '(' && (!prose || m.any() || !m.nearest.empty())) return named + "(\xE2\x80\x9D" + text;
  // A jump written in another case, with its label behind it.
  bool goto_label = m.same_case == CommandWord(RowOf(GOTO)) && First(rest) == ' ';
  // Without a parenthesis the word must stand alone on its line, except for a jump with its label.
  // A guess by distance also needs four letters, since short words lie close to some command by
  // chance.
  if ((alone && m.any()) || goto_label || (alone && word.size() >= 4 && !m.nearest.empty())) {
    return named + "\xE2\x80\x9D" + text;
  }
  return std::nullopt;
}

std::string EveryLineCounts(std::string_view line) {
  char c = First(line);
  // An empty line shows up as its leading CR.
  return c == '/' || c == '\r' ? " (every line up to the brace counts, comments and empty lines too)" : "";
}

}  // namespace quillo::lint
