#pragma once
// The step timer: timer 1 runs one script line per tick; its id is kept in
// ActiveTimer (timer 5 stands in its place during a line reveal).

#include <cstdint>

#include "core/engine.h"

namespace quillo {

// Starts timer 1 with `period`, replacing it if it runs, and records it in ActiveTimer.
void StartStepTimer(Engine& e, int32_t period);
// The step period the script's Wait sets; the step timer itself is not touched.
void SetStepPeriod(Engine& e, int32_t period);
// Records `timer_id` as the running step timer without starting it: the line
// reveal's timer 5 while it stands in, 0 when none runs.
void SetActiveStepTimer(Engine& e, int32_t timer_id);
// Stops the step timer (1, or 5 during a line reveal) and forgets its id.
void StopStepTimer(Engine& e);
// Stops the running step timer, if any, and starts timer 1 with `period`.
void RestartStepTimer(Engine& e, int32_t period);
// Shut-down: stops the step timer, with the warning naming its id when the
// platform refuses.
void KillStepTimerAtShutdown(Engine& e);

}  // namespace quillo
