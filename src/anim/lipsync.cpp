#include "anim/lipsync.h"

#include "shell/diagnostics.h"

namespace quillo {

void StopLipSync(Engine& e) {
  NotImplemented(e, "StopLipSync");
  e.anim.LipSyncOn = 0;
}

}  // namespace quillo
