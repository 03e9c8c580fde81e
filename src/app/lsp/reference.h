#pragma once
// The command reference (docs/commands.md, carried in the program): the
// entry of a command, for the language server's hover.

#include <string>

#include "reader/dispatcher.h"

namespace quillo::lsp {

// The entry of `c` in the reference without its heading (Markdown); empty
// when the reference has none.
std::string ReferenceEntry(const Command& c);

// The line form its entry gives (the text after "**Line:**"), for a
// command whose row has no scan format; empty when there is none.
std::string ReferenceLineForm(const Command& c);

}  // namespace quillo::lsp
