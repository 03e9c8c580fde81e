#pragma once
// The end of a click wait, by whichever path it ends (the click, the
// message-wait-off command, a load, auto-advance): one sequence for all of
// them; and auto-advance, which ends a click wait by itself.

#include <cstdint>

#include "core/engine.h"

namespace quillo {

// When a click wait is in progress: it ends, the click indicator stops and
// its area is put back, the step timer stops, the mouth and the page's voice
// stop. With `resume` the step timer starts again, as the click that ends
// the wait does.
void EndClickWait(Engine& e, bool resume);

// The click's page step: a framed page that stands (with message wait on)
// goes, and saving is grayed until the next click wait.
void RemovePageAfterClick(Engine& e);

// ---- Auto-advance: while it is on, a click wait ends by itself once the
// wave sound playing (the page's voice) has finished and the page's reading
// time has passed. Choices, the name input and message boxes never end so.

// Turns it on or off; the window's mark follows. Turned on during a click
// wait, it counts that page's reading time from now.
void SetAutoAdvance(Engine& e, bool on);
// A click wait has begun.
void ArmAutoAdvance(Engine& e);
// Its timer's tick (timer 13): the wait goes on, or ends as a click ends it.
void AutoAdvanceTick(Engine& e);
// Shut-down: its timer stops if it runs.
void KillAutoAdvanceTimerAtShutdown(Engine& e);

// How long a page of `bytes` bytes of text stands before auto-advance turns
// it, at a speed of 1 (slowest) to 10.
constexpr uint32_t ReadingMillis(int64_t bytes, int speed) {
  return static_cast<uint32_t>((11 - speed) * (100 + 10 * bytes));
}
// After the voice ends, the page stands at least this long.
constexpr uint32_t kAfterVoiceMillis = 400;

}  // namespace quillo
