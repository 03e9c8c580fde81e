#pragma once
// The graphics records.

#include <cstdint>
#include <vector>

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

// The dissolve grid: fine at start, medium or coarse after a slow first transition.
enum class Grid : uint8_t { Fine, Medium, Coarse };

// A line reveal in progress (SlowPutBMP, SlowMaskPut).
struct RevealState {
  int32_t width = 0, height = 0;
  int32_t destX = 0, destY = 0;
  int32_t srcX = 0, srcY = 0, slot = 0;
  int32_t masked = 0, maskSlot = 0, maskX = 0, maskY = 0;
  int32_t pass = 0, k = 0, row = 0;
};

struct GraphicsState {
  Surface hbmp;                    // the back buffer; empty until start-up creates it
  Surface hbmpBak[kPictureSlots];  // the picture slots; empty: no picture
  bool hGPal = false;              // a game palette exists
  std::vector<uint8_t> palette;    // the game palette's colours (red, green, blue), kept as data
  Surface hbmpParts01;             // the message window's parts picture
  Surface hbmpParts02;             // its save-under picture
  int32_t GameFont = 0;            // the story text's font, the platform's handle; 0 when none
  SlotRecord slots[kScriptSlots] = {};
  int32_t PictureChanged = 0;
  int32_t DrawSw = 1;  // the next repaint's transition: 0 none, 1 the dissolve, 2 the sweep
  uint16_t DrawSpeed = 0;
  int32_t Calibrated = 0;
  Grid grid = Grid::Fine;
  RevealState reveal;
};

}  // namespace quillo
