#pragma once
// The command table as the dispatcher reads it: the word each row is
// written as, whether a line is written as the command it runs, and what a
// line that runs none (or a shorter one) may have meant.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/dispatcher.h"

namespace quillo::lint {

// The row whose handler is `handler` (each handler but the one of the
// rows that change nothing stands in one row).
const Command& RowOf(CommandHandler handler);

// The word a command is written as: its name without the parenthesis or
// blank some names carry against a longer one.
std::string_view CommandWord(const Command& c);

// Where the reference of the commands (docs/commands.md) describes `c`, as
// the check's findings name it: "(docs/commands.md#checkflg)".
std::string EntryAnchor(const Command& c);
std::string EntryPointer(const Command& c);

// Whether a line is written as the command it runs: its leading word is the
// command's, not a longer one that merely begins with the compared part.
bool LooksLike(std::string_view line, const Command& c);

// The command a line is written as, if it runs one.
const Command* WrittenCommand(std::string_view line);

// The conversions of a scan format: the arguments it reads.
int Conversions(const char* format);

// What a word that runs no command, or runs a shorter one, may have meant:
// a command whose name goes on past the word ("MaskPut " with its blank,
// "Wave(" with its parenthesis), a command's word in another letter case,
// or one a letter or two away.
struct Meant {
  const Command* longer = nullptr;
  std::string same_case;
  std::string nearest;

  bool any() const { return longer || !same_case.empty(); }
  std::string Hint() const;
};
Meant MeantBy(std::string_view word, const Command* taken = nullptr);

// Why a line that runs no command looks as if it should: a known command
// behind a blank, a word followed by a parenthesis, or a command's word in
// another letter case, cut short or slightly misspelt on a line of its own.
// Story text (Shift-JIS) never begins with an ASCII word, so it is never taken.
std::optional<std::string> BeginsLikeCommand(std::string_view line);

// Why a line that runs `c` reads as story text: after the command's word it
// goes on with words, not with the command's arguments. `push_line`: the
// line of the last Push reached above (0: none), where a Pop goes back to.
std::optional<std::string> StoryAsCommand(std::string_view line, const Command& c, int push_line);

// Blocks take every line up to their brace, comments and empty lines too.
std::string EveryLineCounts(std::string_view line);

}  // namespace quillo::lint
