#pragma once
// The author's check of a game folder ("quillo --lint DIR"): the lines the
// engine would silently carry out otherwise than their author meant, read
// with the engine's own line reader, command table, argument scanner and
// label rules.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace quillo {

class FileStore;

enum class LintKind {
  kUnknownCommand,  // a line that begins like a command but names none: it is shown as story text
  kTakenAsCommand,  // a longer word that only begins with a command's name runs that command
  kArguments,       // a command reads fewer arguments than its line form has, or a word it does not know
  kSwallowed,       // a command (or text) that is read as something else: page text, a block's line
  kMissingLabel,    // a jump to a label its target script does not hold
  kLabelCollision,  // a label no jump finds: its first 8 characters are those of an earlier one
  kOpenBlock,       // a block or a text page that runs to the end of the file
  kStrayBrace,      // a brace line that ends no block
  kMissingFile,     // a picture, sound, music, script or data file that exists in no letter case
  kPageLimit,       // page text over the page's limits: 5 lines, 79 bytes a line
  kLongLine,        // a line over the line buffer's 127 bytes, which the reader splits
  kLineEnd,         // a line that ends in LF without CR
  kFlagIndex,       // a flag index outside 0-79, a list menu's counter included
  kOutOfRange,      // a picture slot, scenario number or label count the engine refuses
  kStoryAsCommand,  // a line of story text whose first characters make it a command
  kOutsideWindow,   // a page with more lines or wider lines than its message window's rows and columns
  kFileFormat,      // a picture, sound, music or script file that is not what the engine reads under its name
};

struct LintFinding {
  std::string file;  // the script's name in the game folder
  int line = 0;      // 1-based, as an editor counts lines
  LintKind kind = LintKind::kUnknownCommand;
  std::string reason;  // one line, UTF-8
};

// Lints every script (".plt" in any letter case) in `folder`. The findings
// are sorted by file and line.
std::vector<LintFinding> LintGame(const std::filesystem::path& folder);

// The same check over the scripts named in `scripts`, with their files and
// every file they name in `files`.
std::vector<LintFinding> LintScripts(FileStore& files, const std::vector<std::string>& scripts);

// The program's --lint mode: one "FILE:LINE: reason" line per finding on
// `out`. Returns 0 when nothing was found, 1 when something was, 2 when
// `folder` is no game folder (said on `err`).
int RunLint(const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace quillo
