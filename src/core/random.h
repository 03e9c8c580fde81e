#pragma once
// The engine's pseudo-random generator (the random jumps, the eye blinks),
// seeded from the calendar time at start-up.

#include <cstdint>

#include "core/engine.h"

namespace quillo {

void SeedRandom(Engine& e, uint32_t seed);
// The values the generator gives: 0 to 32767.
constexpr int32_t kRandomValues = 0x8000;

// The next value, 0 to 32767.
int32_t NextRandom(Engine& e);
// low + (next value mod (high - low + 1)), or low when that count is 0.
int32_t RandomInRange(Engine& e, int32_t low, int32_t high);

}  // namespace quillo
