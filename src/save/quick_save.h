#pragma once
// The quick slot: F5 saves the running game into it at once, F9 loads it.
// A save is refused where the menus refuse one, with their messages; a
// load asks first only when more than the page that stands would be lost.
// A short notice in the window says what came of it.

#include "core/engine.h"

namespace quillo {

void QuickSave(Engine& e);
void QuickLoad(Engine& e);

// After a game was loaded from outside the menus (the quick slot, the save
// screen): the title's load screen's own steps (the save items grayed) and
// the loaded game stepping.
void GoOnAfterLoad(Engine& e, int32_t mode_before);

}  // namespace quillo
