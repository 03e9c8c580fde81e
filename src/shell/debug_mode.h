#pragma once
// The debug mode: toggled by typing its five-letter word; while it is on,
// some subsystems draw debug overlays and the debug log takes one-line traces.

#include "core/engine.h"

namespace quillo {

constexpr char kDebugWord[] = "kwyxh";

// Asks whether to switch the mode, and does so on Yes.
void ToggleDebugMode(Engine& e);

}  // namespace quillo
