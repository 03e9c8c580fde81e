#pragma once
// The five save slots: saving from the menus, loading from the menus, the
// title's load screen and the script.

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

// No slot has been found missing yet.
void ClearSlotMarks(Engine& e);

// Saving to and loading from a slot (0-4), from the menus.
void SaveCommand(Engine& e, int slot);
void LoadSlot(Engine& e, int slot);

void LoadData(Engine& e, const ScanResult& a);  // "LoadData( %d )"

}  // namespace quillo
