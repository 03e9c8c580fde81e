/*
 * Creates, frees and restores the pictures held in the engine's graphics state; assigning an empty
 * Surface is what clears one.
 */
#include "graphics/start_stop.h"

namespace quillo {

void ClearPictureSlots(Engine& e) {
  for (Surface& slot : e.graphics.hbmpBak) slot = Surface{};
}

void FreePictureSlot(Engine& e, int slot) {
  if (slot >= 0 && slot < kPictureSlots) e.graphics.hbmpBak[slot] = Surface{};
}

void CreateBackBuffer(Engine& e) { e.graphics.hbmp = Surface(kScreenWidth, kScreenHeight); }

void SetPartsPictures(Engine& e, const Surface* parts) {
  e.graphics.hbmpParts01 = parts ? *parts : Surface{};
  e.graphics.hbmpParts02 = parts ? Surface(parts->width, parts->height) : Surface{};
}

void FreeGraphics(Engine& e) {
  e.graphics.hGPal = false;
  e.graphics.hbmp = Surface{};
  ClearPictureSlots(e);
}

void RestoreGraphicsRecords(Engine& e, GraphicsState&& then) {
  GraphicsState& g = e.graphics;
  // These go into `then` before the move, since the assignment below replaces the whole of g and
  // the running values would be lost.
  then.GameFont = g.GameFont;
  then.Calibrated = g.Calibrated;
  then.grid = g.grid;
  g = std::move(then);
}

}  // namespace quillo
