/*
 * Keeps ActiveTimer in step with the platform timer that drives the script, so that stopping or
 * shutting down acts on the recorded id.
 */
#include "reader/step_timer.h"

#include <cstdio>

#include "core/diagnostics.h"
#include "resources/texts.h"

namespace quillo {

void StartStepTimer(Engine& e, int32_t period) {
  bool ok = e.platform.SetTimer(timer::kStep, static_cast<uint32_t>(period));
  // A refused timer is recorded as 0, and a later stop then has nothing to kill.
  e.script.ActiveTimer = ok ? static_cast<int32_t>(timer::kStep) : 0;
}

void SetStepPeriod(Engine& e, int32_t period) { e.script.StepPeriod = period; }

void SetActiveStepTimer(Engine& e, int32_t timer_id) { e.script.ActiveTimer = timer_id; }

void StopStepTimer(Engine& e) {
  if (e.script.ActiveTimer != 0) e.platform.KillTimer(static_cast<uint32_t>(e.script.ActiveTimer));
  e.script.ActiveTimer = 0;
}

void RestartStepTimer(Engine& e, int32_t period) {
  // Must come first: starting overwrites ActiveTimer, and a different timer recorded there would
  // run on.
  StopStepTimer(e);
  StartStepTimer(e, period);
}

void KillStepTimerAtShutdown(Engine& e) {
  if (e.script.ActiveTimer == 0) return;
  char text[64];
  std::snprintf(text, sizeof text, texts::kTimerNotKilledFmt, static_cast<int>(e.script.ActiveTimer));
  KillTimerAtShutdown(e, e.script.ActiveTimer, text);
}

}  // namespace quillo
