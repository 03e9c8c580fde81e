#pragma once
// The program-drawn pointer over the picture, and the click-wait indicator.

#include "core/engine.h"

namespace quillo {

// Shows or hides the program-drawn pointer (CursorShown).
void SetPointerShown(Engine& e, bool shown);
// The pointer follows the mouse to (x, y).
void MoveProgramPointer(Engine& e, int x, int y);
// The pointer drawn again where it stands (after an animation drew under it).
void RedrawProgramPointer(Engine& e);
// The pointer's next frame, on a tick of timer 10.
void PointerTimerStep(Engine& e);

// The click-wait indicator's next frame, on a tick of timer 2.
void ClickIndicatorStep(Engine& e);
// The indicator's area is put back from the back buffer.
void EraseClickIndicator(Engine& e);

}  // namespace quillo
