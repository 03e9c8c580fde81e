#pragma once
// The slots beside the five: the save and load screen's hundred slots and
// the quick slot, in the same 6042-byte file as the five.
//
// Slots 0-4 are the five slots of the menus, "savedata.000" ... "004" beside
// the configuration, found and named as ever. Slots 5-99 and the quick slot
// are files in a folder beside them, "quillo-saves/savedata.005" ... "099"
// and "quillo-saves/quicksave". What the screen shows of a slot besides the
// game, the time it was saved, the first line of its page and a thumbnail of
// the picture, lives in two files of its own in that folder
// ("savedata.NNN.info", "savedata.NNN.png"), never inside a slot. The
// details name the slot's bytes by their hash and count only while the slot
// still holds those bytes: a slot written by the menus or by the old
// program since simply has none.

#include <optional>
#include <string>
#include <vector>

#include "core/engine.h"

namespace quillo {

constexpr int kScreenSlots = 100;
constexpr int kQuickSlot = -1;  // the quick slot's number where a slot number is asked for
// The thumbnail: the window's picture a quarter of its size each way.
constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 120;

// The folder of the slots beside the five, under the configuration's prefix.
std::string SlotFolder(const Engine& e);

// A slot's files: the game, its details and its thumbnail.
struct SlotFiles {
  std::string game, details, picture;
};
SlotFiles FilesOfSlot(const Engine& e, int slot);

// Why the running game cannot be saved now, as the player is told: the
// save's old messages, which the old save told in a message box
// ("このシナリオはセーブできません" in scenario 1, "選択時にはセーブできません"
// while a choice is on screen), the first of them too where the old menus
// grayed saving (the title screens, the bonus part, the name input), and
// kCantSaveNow while no page waits for its click. No text: it can be saved.
struct SaveRefusalText {
  const char* text = nullptr;
  bool old_box = false;  // the old save showed it in a message box
};
SaveRefusalText SaveRefusal(const Engine& e);
// Whether a game may be loaded now (the menus' load is not grayed).
bool LoadAllowed(const Engine& e);

// Saves the running game into a slot with its details and thumbnail, the
// folder made first; true when the game was written.
bool SaveIntoSlot(Engine& e, int slot);
// Removes a slot with its details and thumbnail.
void DeleteSlot(Engine& e, int slot);

// A slot as the screen lists it: empty, a game (with its details where they
// still fit it) or damaged.
SlotListing ListSlot(Engine& e, int slot);
std::vector<SlotListing> ListSlots(Engine& e);

// The thumbnail of a picture: each pixel the mean of a 4x4 block.
Surface Thumbnail(const Surface& picture);

}  // namespace quillo
