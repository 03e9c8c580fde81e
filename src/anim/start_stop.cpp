/*
 * Clears, restores and winds down the state in e.anim as a whole; only the shutdown path stops
 * timers.
 */
#include "anim/start_stop.h"

#include "core/diagnostics.h"
#include "resources/texts.h"

namespace quillo {

void ClearBlinks(Engine& e) {
  // Zeroes each Timer id without a KillTimer, so a blink still running could not be stopped
  // through its record; MepatiTop stays.
  for (MepatiRecord& m : e.anim.Mepati) m = MepatiRecord{};
}

void ResetResumeRecords(Engine& e) {
  for (ResumeRecord& r : e.anim.ResumeRecords.record) r.values[0] = 0xFFFF;
}

void RestoreAnimBlocks(Engine& e, const ResumeBlock& resume, const LoopRecord& loop) {
  e.anim.ResumeRecords = resume;
  e.anim.Loop = loop;
}

void KillAnimationTimersAtShutdown(Engine& e) {
  AnimState& a = e.anim;
  KillTimerAtShutdown(e, a.KutipakuTimer, texts::kKutipakuNotKilled);
  KillTimerAtShutdown(e, a.OshaberiTimer, texts::kOshaberiNotKilled);
  KillTimerAtShutdown(e, a.LA_Timer, texts::kLaTimerNotKilled);
  KillTimerAtShutdown(e, a.Mepati[0].Timer, texts::kMepati0NotKilled);
  KillTimerAtShutdown(e, a.Mepati[1].Timer, texts::kMepati1NotKilled);
}

// The copy includes the timer id fields, which may name timers no longer running.
void RestoreAnimRecords(Engine& e, const AnimState& then) { e.anim = then; }

}  // namespace quillo
