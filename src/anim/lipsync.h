#pragma once
// The lip-sync mouth.

#include "shell/engine.h"

namespace quillo {

// Ends the mouth movement and shows the resting mouth.
void StopLipSync(Engine& e);

}  // namespace quillo
