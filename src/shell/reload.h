#pragma once
// Shift+R, --watch and the input script's `reload`: the open script and the
// pictures on the screen read again while the game plays.

#include "core/engine.h"

namespace quillo {

// Reads the open script again and goes on at the same label and line, every
// other record kept, and reads again the pictures whose files changed. A
// script whose new text has no such place is not taken: the player is told
// (stderr and the trace's `Reload` note) and the game stays where it was.
void ReloadGame(Engine& e);

}  // namespace quillo
