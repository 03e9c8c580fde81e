#pragma once
// Messages to the player and notes for authors and the trace.

#include <string_view>

#include "shell/engine.h"

namespace quillo {

// A modal message box owned by the main window; returns the answer.
int ShowMessage(Engine& e, std::string_view text, std::string_view caption, uint32_t style);

// A command or timer whose subsystem is not built yet.
void NotImplemented(Engine& e, std::string_view name);

// A request the engine declined because it would have gone past a table or
// field; `what` names the command, `why` says what was wrong.
void Refused(Engine& e, std::string_view what, std::string_view why);

}  // namespace quillo
