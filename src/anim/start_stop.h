#pragma once
// The animations at start-up and shut-down.

#include "core/engine.h"

namespace quillo {

// Both blink records are free.
void ClearBlinks(Engine& e);
// The first value of each resume record is 0xFFFF until its command runs.
void ResetResumeRecords(Engine& e);
// A load: the two save blocks as the saved game holds them, byte for byte
// (nothing reads them back; a later save writes them again).
void RestoreAnimBlocks(Engine& e, const ResumeBlock& resume, const LoopRecord& loop);
// Stops every animation timer that runs, each with its warning when the
// platform refuses: the mouth, the talk time, the sprite, both blinks.
void KillAnimationTimersAtShutdown(Engine& e);

// Going back to an earlier wait: every animation record as it stood then
// (the timers are the caller's).
void RestoreAnimRecords(Engine& e, const AnimState& then);

}  // namespace quillo
