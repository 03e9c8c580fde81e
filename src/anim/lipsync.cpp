#include "anim/lipsync.h"

#include "core/diagnostics.h"

namespace quillo {

void StartKutipaku(Engine& e, const ScanResult&) { NotImplemented(e, "StartKutipaku"); }
void StartKutipaku2(Engine& e, const ScanResult&) { NotImplemented(e, "StartKutipaku2"); }

void DrawMouthFrame(Engine& e) { NotImplemented(e, "DrawMouthFrame"); }
void TalkTimeTick(Engine& e) { NotImplemented(e, "OshaberiTick"); }

void StartTalkTime(Engine& e) {
  if (!e.anim.LipSyncOn) return;
  bool ok = e.platform.SetTimer(timer::kTalk, static_cast<uint32_t>(e.core.AutoDelay));
  e.anim.OshaberiTimer = ok ? static_cast<int32_t>(timer::kTalk) : 0;
}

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
