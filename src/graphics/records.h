#pragma once
// The graphics records.

#include <cstdint>

#include "platform/surface.h"

namespace quillo {

constexpr int kScriptSlots = 10;

// What a script slot shows, as a saved game stores it (280 bytes each).
struct SlotRecord {
  char name[260] = {};
  int32_t placed = 0;
  int32_t paletteMode = 0;
  int16_t destX = 0;
  int16_t destY = 0;
  int16_t srcX = 0;
  int16_t srcY = 0;
  int16_t width = 0;
  int16_t height = 0;
};
static_assert(sizeof(SlotRecord) == 280, "a slot record is 280 bytes in the save file");

constexpr int kPictureSlots = 12;  // 0-9 the script's, 10 and 11 the title and name-input screens'

struct GraphicsState {
  Surface hbmp;                      // the back buffer; empty until start-up creates it
  Surface hbmpBak[kPictureSlots];    // the picture slots; empty: no picture
  bool hGPal = false;                // a game palette exists
  SlotRecord slots[kScriptSlots] = {};
  int32_t PictureChanged = 0;
};

}  // namespace quillo
