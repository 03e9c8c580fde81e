#include "script/control.h"

#include <cstring>
#include <optional>
#include <string>

#include "anim/lipsync.h"
#include "core/bytes.h"
#include "core/debug_log.h"
#include "core/menu_bar.h"
#include "message/history.h"
#include "message/text_display.h"
#include "reader/dispatcher.h"
#include "reader/labels.h"
#include "reader/script_file.h"
#include "reader/step_timer.h"
#include "reading/skip.h"
#include "resources/texts.h"
#include "screens/click_wait.h"
#include "screens/pointer.h"
#include "script/commands.h"
#include "sound/wave.h"

namespace quillo {

void Wait(Engine& e, const ScanResult& a) {
  // The number is read straight into StepPeriod: a line without one restarts
  // the timer with the period it had.
  if (a.Has(0)) SetStepPeriod(e, a.Int(0));
  RestartStepTimer(e, e.script.StepPeriod);
}

void WaitClick(Engine& e, const ScanResult&) {
  bool skipped = SkipPassesWait(e);
  if (e.core.CtrlSkip == 1 || e.settings.MsgWait == 0 || skipped) {
    // No wait: the page goes and the script runs on at the next tick.
    HistoryPageGoes(e);
    StopPageVoice(e);
    StopTalking(e);
    ClearText(e);
    return;
  }
  StopStepTimer(e);
  DebugLog(e, texts::kLogWaitClickStopped);
  RestorePointerArea(e);
  e.core.ClickWaiting = 1;
  DebugLog(e, texts::kLogWaitClickMouse);
  // The indicator shows that the story waits for the player.
  StartClickIndicator(e);
  EnableSaveItems(e, true);
  ArmAutoAdvance(e);
}

void LoopTilClick(Engine& e, const ScanResult&) {
  e.control.LoopMarkSet = 1;
  e.control.LoopMark = ScriptTell(e);
}

void LoopBrace(Engine& e, const ScanResult&) {
  // The mark is never cleared: any later brace goes back to it, in whatever
  // file is open then. Without a mark the brace is story text.
  if (e.control.LoopMarkSet == 1) {
    ScriptSeek(e, e.control.LoopMark);
  } else {
    StoryText(e);
  }
}

void Push(Engine& e, const ScanResult&) {
  SetResumeOffset(e, ScriptTell(e));
  e.flag.FlagBase = 0;
  CopyField(e.control.PushedScript, FieldText(e.script.CurrentScript));
}

void Pop(Engine& e, const ScanResult&) {
  if (FieldText(e.control.PushedScript) != FieldText(e.script.CurrentScript)) {
    RequestScript(e, FieldText(e.control.PushedScript));
    SwitchScript(e);
  }
  ScriptSeek(e, e.script.ResumeOffset);
}

void SetStackGoLabel(Engine& e, const ScanResult& a) {
  if (std::optional<int32_t> offset = FindLabelExact(e, a.Word(0))) SetResumeOffset(e, *offset);
}

void SetMode(Engine& e, const ScanResult& a) {
  std::string word(a.Word(0));
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const ModeName& n : kModeNames) {
    if (word == n.word) e.core.EngineMode = n.mode;
  }
}

void Custumup(Engine& e, const ScanResult& a) { e.core.ScenarioNo = a.Int(0) & 0xFFFF; }

void RestoreControlRecords(Engine& e, const ControlState& then) { e.control = then; }

}  // namespace quillo
