#include "anim/lipsync.h"

#include "anim/frame.h"
#include "reader/step_timer.h"

namespace quillo {
namespace {

constexpr uint32_t kMouthPeriod = 110;
constexpr uint32_t kRestingTalkTime = 2500;

// What both lip-sync commands do first: the mouth record from the strip
// (x1, y1)-(x2, y2) of slot `slot`, three cells side by side, and timer 7.
void SetUpMouth(Engine& e, const ScanResult& a) {
  AnimState& an = e.anim;
  KutipakuRecord& k = an.Kutipaku;
  k = KutipakuRecord{};
  an.KutiSlot = a.Int(0);
  k.mouthX = a.Int(1);
  k.mouthY = a.Int(2);
  int32_t x1 = a.Int(3), y1 = a.Int(4), x2 = a.Int(5), y2 = a.Int(6);
  k.mouthW = (x2 - x1 + 1) / 3;
  k.mouthH = y2 - y1 + 1;
  for (int i = 0; i < 3; ++i) {
    k.mouthCellX[i] = x1 + i * k.mouthW;
    k.mouthCellY[i] = y1;
  }
  RestartAnimTimer(e, an.KutipakuTimer, timer::kMouth, kMouthPeriod);
}

void RecordMouth(Engine& e, int index, const ScanResult& a) {
  SetResumeValues(e, index, {a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Int(4), a.Int(5), a.Int(6), 3, 1});
}

void StopTalkTimer(Engine& e) {
  if (e.anim.OshaberiTimer != 0) e.platform.KillTimer(static_cast<uint32_t>(e.anim.OshaberiTimer));
  e.anim.OshaberiTimer = 0;
}

void StopMouthTimer(Engine& e) {
  if (e.anim.KutipakuTimer != 0) e.platform.KillTimer(static_cast<uint32_t>(e.anim.KutipakuTimer));
  e.anim.KutipakuTimer = 0;
}

}  // namespace

void StartKutipaku(Engine& e, const ScanResult& a) {
  e.anim.LipSyncOn = 1;
  SetUpMouth(e, a);
  // In the plain window the step timer counts again from the mouth's start.
  if (e.window.FrameMode == 0 && e.script.ActiveTimer != 0) RestartStepTimer(e, e.script.StepPeriod);
  RecordMouth(e, resume::kKutipaku, a);
  // The mouth moves until the talk time of the next page ends.
}

void StartKutipaku2(Engine& e, const ScanResult& a) {
  e.anim.LipSyncOn = 0;
  SetUpMouth(e, a);
  // The resting mouth is drawn on every tick of timer 7 until another
  // lip-sync command, a load or shut-down; the talk time only ends itself.
  StopTalkTimer(e);
  e.anim.OshaberiTimer = e.platform.SetTimer(timer::kTalk, kRestingTalkTime) ? static_cast<int32_t>(timer::kTalk) : 0;
  RecordMouth(e, resume::kKutipaku2, a);
}

void DrawMouthFrame(Engine& e) {
  KutipakuRecord& k = e.anim.Kutipaku;
  if (!e.anim.LipSyncOn) k.mouthFrame = 0;
  if (k.mouthFrame < 0 || k.mouthFrame > 2) k.mouthFrame = 0;
  int f = k.mouthFrame;
  DrawCell(e, e.anim.KutiSlot, k.mouthX, k.mouthY, k.mouthCellX[f], k.mouthCellY[f], k.mouthW, k.mouthH, BlitOp::Copy);
  ShowFrame(e, k.mouthX, k.mouthY, k.mouthW, k.mouthH);
  k.mouthFrame = f == 2 ? 0 : f + 1;
}

void TalkTimeTick(Engine& e) {
  if (e.anim.LipSyncOn) StopLipSync(e);
  StopTalkTimer(e);
}

void StartTalkTime(Engine& e) {
  if (!e.anim.LipSyncOn) return;
  bool ok = e.platform.SetTimer(timer::kTalk, static_cast<uint32_t>(e.core.AutoDelay));
  e.anim.OshaberiTimer = ok ? static_cast<int32_t>(timer::kTalk) : 0;
}

void StopLipSync(Engine& e) {
  e.anim.LipSyncOn = 0;
  DrawMouthFrame(e);  // the resting mouth
  StopMouthTimer(e);
  e.anim.ResumeRecords.record[resume::kKutipaku].marker = resume::kEnded;
}

void StopTalking(Engine& e) {
  if (!e.anim.LipSyncOn) return;
  StopLipSync(e);
  StopTalkTimer(e);
}

void StopLipSyncQuietly(Engine& e) {
  e.anim.LipSyncOn = 0;
  StopMouthTimer(e);
  StopTalkTimer(e);
}

}  // namespace quillo
