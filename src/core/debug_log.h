#pragma once
// The debug log BaseDir + "debug.log": open while the debug mode is on, it
// takes one-line traces of the click waits and the page removals.

#include <string_view>

#include "core/engine.h"

namespace quillo {

constexpr char kDebugLogName[] = "debug.log";

// Opens (truncates) the log; a log that cannot be opened stays closed.
void OpenDebugLog(Engine& e);
void CloseDebugLog(Engine& e);
// Writes a line to the log when it is open.
void DebugLog(Engine& e, std::string_view line);

}  // namespace quillo
