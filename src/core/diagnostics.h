#pragma once
// Messages to the player and notes for authors and the trace.

#include <cstdint>
#include <string_view>

#include "core/engine.h"

namespace quillo {

// A modal message box owned by the main window; returns the answer.
int ShowMessage(Engine& e, std::string_view text, std::string_view caption, uint32_t style);

// What follows a fatal message: the program closes at once (the close
// request is sent, so shut-down runs inside the caller), noted as "Fatal" so
// a run can tell this end from the script's own.
void CloseAfterFatalMessage(Engine& e);

// A command or timer whose subsystem is not built yet.
void NotImplemented(Engine& e, std::string_view name);

// A request the engine declined because it would have gone past a table or
// field; `what` names the command, `why` says what was wrong.
void Refused(Engine& e, std::string_view what, std::string_view why);

// Shut-down: stops the timer whose id is kept in `id` (0: none), with the
// warning `message` when the platform refuses, and forgets the id.
void KillTimerAtShutdown(Engine& e, int32_t& id, std::string_view message);

}  // namespace quillo
