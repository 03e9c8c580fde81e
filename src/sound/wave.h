#pragma once
// Wave sounds.

#include "shell/engine.h"

namespace quillo {

// Stops the wave sound that is playing, if any.
void StopWaveSound(Engine& e);

}  // namespace quillo
