#pragma once
// The five save slots: saving from the menus, loading from the menus, the
// title's load screen and the script.
//
// A slot is the file "savedata.000" ... "savedata.004" under BaseDir, 6042
// bytes in twelve blocks (the layout is in save_slots.cpp). A save is
// written whole through a temporary file, so the old slot stays complete
// until the new one is; a load reads and checks the whole file before it
// changes anything of the running game.

#include <string>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

// No slot has been found missing yet.
void ClearSlotMarks(Engine& e);

// The file name of a slot: "%ssavedata.%03d" with BaseDir.
std::string SlotFileName(const Engine& e, int slot);

// Saving to and loading from a slot (0-4), from the menus. Both ask first;
// a refusal, a No or a missing or damaged file sets the pop-up's mode back
// to SavedMode.
void SaveCommand(Engine& e, int slot);
void LoadSlot(Engine& e, int slot);

// The title's load screen chose a slot: it is loaded (with its question),
// the save items are grayed, and a loaded game starts stepping.
void LoadScreenSlot(Engine& e, int slot);

void LoadData(Engine& e, const ScanResult& a);  // "LoadData( %d )"

}  // namespace quillo
