#pragma once
// The lip-sync mouth.

#include "shell/engine.h"

namespace quillo {

// Ends the mouth movement and shows the resting mouth.
void StopLipSync(Engine& e);
// When the mouth moves: stops it and its speaking timer (the page's click).
void StopTalking(Engine& e);

}  // namespace quillo
