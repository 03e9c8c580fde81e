#pragma once
// Sound at start-up and shut-down.

#include "core/engine.h"

namespace quillo {

// No music is named yet.
void ForgetMusicName(Engine& e);
// Stops the wave sound (with sounds on) and closes the music.
void ShutdownSound(Engine& e);

}  // namespace quillo
