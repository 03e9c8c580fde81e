#include "anim/lipsync.h"

#include "shell/diagnostics.h"

namespace quillo {

void StopLipSync(Engine& e) {
  NotImplemented(e, "StopLipSync");
  e.anim.LipSyncOn = 0;
}

void StopTalking(Engine& e) {
  if (!e.anim.LipSyncOn) return;
  StopLipSync(e);
  if (e.anim.OshaberiTimer != 0) e.platform.KillTimer(static_cast<uint32_t>(e.anim.OshaberiTimer));
  e.anim.OshaberiTimer = 0;
}

}  // namespace quillo
