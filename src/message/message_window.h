#pragma once
// The message window.

#include "shell/engine.h"

namespace quillo {

// Draws the window and its page again after the keyboard hid them.
void RedrawMessageWindow(Engine& e);

}  // namespace quillo
