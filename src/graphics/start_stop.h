#pragma once
// The graphics objects at start-up and shut-down: the back buffer, the
// picture slots and the game palette.

#include "core/engine.h"

namespace quillo {

// The twelve picture slots hold no picture.
void ClearPictureSlots(Engine& e);
// Slot `slot` (0-11) holds no picture.
void FreePictureSlot(Engine& e, int slot);
// The back buffer hbmp, 640 x 480, black.
void CreateBackBuffer(Engine& e);
// The message window's parts picture (a copy of `parts`) and a blank
// save-under picture of its size; null frees both.
void SetPartsPictures(Engine& e, const Surface* parts);
// Frees the palette, the back buffer and the picture slots. Pictures in
// memory are always freed, so the old "DeleteObject ... ABEND" messages never show.
void FreeGraphics(Engine& e);

// Going back to an earlier wait: the pictures, slots and palette as they
// stood then. The game font's handle stays the one the text now draws in,
// and the calibration of the transitions' pace stays this machine's.
void RestoreGraphicsRecords(Engine& e, GraphicsState&& then);

}  // namespace quillo
