/*
 * A linear congruential generator whose whole state is one seed in the engine's flags.
 */
#include "core/random.h"

#include "core/bytes.h"

namespace quillo {

void SeedRandom(Engine& e, uint32_t seed) { e.flag.RandSeed = seed; }

int32_t NextRandom(Engine& e) {
  e.flag.RandSeed = e.flag.RandSeed * 214013u + 2531011u;
  return static_cast<int32_t>((e.flag.RandSeed >> 16) & (kRandomValues - 1));
}

int32_t RandomInRange(Engine& e, int32_t low, int32_t high) {
  int32_t n = Wrapping(int64_t{high} - low + 1);
  // No value is drawn here, so the seed stays; high = low - 1 is one such case.
  if (n == 0) return low;
  int32_t r = NextRandom(e);
  return Wrapping(int64_t{low} + r % n);
}

}  // namespace quillo
