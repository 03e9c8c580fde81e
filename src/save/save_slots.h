#pragma once
// The five save slots: saving from the menus, loading from the menus, the
// title's load screen and the script.
//
// A slot is the file "savedata.000" ... "savedata.004" under BaseDir, 6042
// bytes in twelve blocks (the layout is in save_slots.cpp). A save is
// written whole through a temporary file, so the old slot stays complete
// until the new one is; a load reads and checks the whole file before it
// changes anything of the running game.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// LoadSlot, saying whether a game was loaded.
bool LoadFromSlot(Engine& e, int slot);

// The title's load screen chose a slot: it is loaded (with its question),
// the save items are grayed, and a loaded game starts stepping.
void LoadScreenSlot(Engine& e, int slot);

void LoadData(Engine& e, const ScanResult& a);  // "LoadData( %d )"

// ---- The same file and the same load for the slots beside these five
// (save/slot_store.h) and the quick slot.

// The running game as a save file's bytes, exactly as a slot holds them.
std::vector<uint8_t> SaveFileBytes(const Engine& e);
// Writes the running game to the file `name` as a save writes its slot,
// with the same messages on a failure; true when it was written.
bool WriteSaveFile(Engine& e, const std::string& name);
// Loads the game of a save file's bytes with the load's sequence: the old
// question first when `ask`, the damaged-slot message (`label` naming it)
// for a file that is not a playable game. True when the game was loaded.
bool LoadSaveBytes(Engine& e, const std::vector<uint8_t>& bytes, std::string_view label, bool ask);
// The same for the file `name`; a missing file has the missing-slot message.
bool LoadSaveFile(Engine& e, const std::string& name, std::string_view label, bool ask);

// What a save file names, when it is one this engine can read.
struct SaveSummary {
  int32_t ScenarioNo = 0;
  int32_t ResumeOffset = 0;
  std::string script;
};
std::optional<SaveSummary> SummarizeSave(const std::vector<uint8_t>& bytes);

// A slot's name in the messages: "１" ... "５" for the five, the number in
// the same full-width digits beyond them.
std::string SlotLabel(int slot);
// A message's format with its "%s" filled in.
std::string FillText(std::string_view format, std::string_view arg);

}  // namespace quillo
