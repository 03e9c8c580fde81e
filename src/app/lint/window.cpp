#include <string>

#include "app/lint/command_words.h"
#include "app/lint/script_lint.h"
#include "app/lint/text.h"
#include "core/bytes.h"
#include "platform/codec.h"

// The message window each page is shown in: the last MesWindowCustum the
// walk reached gives its columns and rows, the last MesWindowCreate or
// LOCATE its look; pages taller or wider than it draw outside its frame.

namespace quillo::lint {
namespace {

constexpr int kColumnsValue = 4;  // MesWindowCustum's fifth number: the columns
constexpr int kRowsValue = 5;     // its sixth: the rows

std::string Plural(int32_t n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

}  // namespace

size_t TextCells(std::string_view line) {
  // The cells the page draws the line in (core/bytes.h keeps the rule).
  size_t cells = 0;
  ForEachTextCell(line, [&cells](std::string_view, size_t) { ++cells; });
  return cells;
}

size_t ScriptLint::WindowLayout(size_t i, const Command& c, const ScanResult& a) {
  for (int k = 0; k < kWindowValues; ++k) {
    if (a.Has(k)) window_.values[k] = a.Int(k);
  }
  window_.line = s_.lines[i].number;
  window_.word = CommandWord(c);
  return i + 1;
}

size_t ScriptLint::WindowLook(size_t i, const Command& c, const ScanResult&) {
  window_.look =
      " (its look from " + std::string(CommandWord(c)) + " on line " + std::to_string(s_.lines[i].number) + ")";
  return i + 1;
}

void ScriptLint::FitsWindow(size_t at, size_t first, int text_line, std::string_view line) {
  if (window_.line == 0) return;
  int32_t columns = window_.values[kColumnsValue], rows = window_.values[kRowsValue];
  std::string window = "the window of " + window_.word + " on line " + std::to_string(window_.line) + " has " +
                       Plural(rows, "row") + " of " + Plural(columns, "column") + window_.look;
  std::string page = "the page from line " + std::to_string(s_.lines[first].number);
  if (rows > 0 && text_line == rows + 1) {
    Add(at, LintKind::kOutsideWindow,
        "text line " + std::to_string(text_line) + " of " + page + ": " + window +
            ", so this line is drawn below its frame and never erased");
  }
  size_t cells = TextCells(WithoutLineEnd(line));
  if (columns > 0 && cells > static_cast<size_t>(columns)) {
    Add(at, LintKind::kOutsideWindow,
        "a text line of " + Plural(static_cast<int32_t>(cells), "cell") + " (" +
            std::to_string(WithoutLineEnd(line).size()) + " bytes) in " + page + ": " + window +
            ", so it is drawn past its frame and never erased");
  }
}

}  // namespace quillo::lint
