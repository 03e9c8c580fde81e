#pragma once
// The state dump: one JSON object of the engine's main records, keyed by
// their names. See docs/state.md.

#include <string>

#include "core/engine.h"

namespace quillo {

std::string DumpState(const Engine& e);

}  // namespace quillo
