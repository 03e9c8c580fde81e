#pragma once
// The timer table: what a tick of each timer id does.

#include <cstdint>
#include <span>

#include "core/engine.h"

namespace quillo {

struct TimerRow {
  uint32_t id;
  const char* name;  // the timer's name in the engine's records
  void (*tick)(Engine&);
};

std::span<const TimerRow> TimerTable();

// Runs the tick of `id`; ids that are not in the table (3, 4 and any
// other) do nothing.
void RunTimer(Engine& e, uint32_t id);

}  // namespace quillo
