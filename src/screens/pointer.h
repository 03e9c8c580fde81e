#pragma once
// The program-drawn pointer over the picture, and the click-wait indicator.
// Both are drawn into the window only, over what the back buffer shows, and
// put back from the back buffer before they move; a repaint removes them.

#include "core/engine.h"
#include "platform/platform.h"

namespace quillo {

// Shows or hides the program-drawn pointer (CursorShown). While it shows,
// the system pointer is hidden; hiding it puts back the area it covered.
void SetPointerShown(Engine& e, bool shown);
// The kind row of the pointer (CursorKind, 0-12).
void SetPointerKind(Engine& e, int kind);
// The pointer follows the mouse to (x, y).
void MoveProgramPointer(Engine& e, int x, int y);
// The pointer drawn again where the mouse is (after an animation drew under
// it, or when a menu appears).
void RedrawProgramPointer(Engine& e);
// The pointer's next frame, on a tick of timer 10.
void PointerTimerStep(Engine& e);
// The area under the last drawn pointer image put back from the back buffer.
void RestorePointerArea(Engine& e);
// Timer 10, the pointer's animation, while a menu waits.
void StartPointerAnimation(Engine& e);
void StopPointerAnimation(Engine& e);

// A click wait begins: the indicator (kind 7) runs on timer 2 from its
// first frame, 150 ms from now.
void StartClickIndicator(Engine& e);
// Timer 2 stops and the indicator's area is put back.
void StopClickIndicator(Engine& e);
// The click-wait indicator's next frame, on a tick of timer 2.
void ClickIndicatorStep(Engine& e);
// The indicator's area is put back from the back buffer.
void EraseClickIndicator(Engine& e);

// Shut-down: timers 2 and 10 stop if they run.
void KillPointerTimersAtShutdown(Engine& e);

// The icon store: the image kind `kind` shows as frame `frame`. A picture
// "cursor\NAME.BMP" in the game folder replaces the built-in image of that
// name; it is looked for the first time the image is needed.
const Icon& PointerIcon(Engine& e, int kind, int frame);

// Going back to an earlier wait: the pointer's records as they stood then
// (the icons already read stay).
void RestoreCursorRecords(Engine& e, const CursorState& then);

}  // namespace quillo
