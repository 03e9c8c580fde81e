#pragma once
// Background music.

#include "shell/engine.h"

namespace quillo {

// Stops and closes the music and forgets its name.
void CloseMusic(Engine& e);

}  // namespace quillo
