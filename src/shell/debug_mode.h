#pragma once
// The debug mode: toggled by typing its five-letter word; while it is on,
// some Parts draw debug overlays and the debug log takes one-line traces.

#include <string_view>

#include "shell/engine.h"

namespace quillo {

constexpr char kDebugWord[] = "kwyxh";
constexpr char kDebugLogName[] = "debug.log";

// Asks whether to switch the mode, and does so on Yes.
void ToggleDebugMode(Engine& e);

// Writes a line to the debug log when it is open.
void DebugLog(Engine& e, std::string_view line);

}  // namespace quillo
