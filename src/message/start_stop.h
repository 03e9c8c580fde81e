#pragma once
// The message font at start-up and shut-down.

#include "core/engine.h"

namespace quillo {

// The game font: 16 pixels high, 8 wide, bold, the gothic face; CharSize 16.
void CreateGameFont(Engine& e);
void DeleteGameFont(Engine& e);

}  // namespace quillo
