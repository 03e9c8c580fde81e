#include "script/control.h"

#include <cstring>
#include <optional>
#include <string>

#include "anim/lipsync.h"
#include "message/text_display.h"
#include "resources/texts.h"
#include "screens/unbuilt_screens.h"
#include "script/dispatcher.h"
#include "script/labels.h"
#include "script/script_file.h"
#include "shell/bytes.h"
#include "shell/debug_mode.h"
#include "shell/menus.h"
#include "sound/wave.h"

namespace quillo {

void Wait(Engine& e, const ScanResult& a) {
  // The number is read straight into StepPeriod: a line without one restarts
  // the timer with the period it had.
  if (a.Has(0)) e.script.StepPeriod = a.Int(0);
  RestartStepTimer(e, e.script.StepPeriod);
}

void WaitClick(Engine& e, const ScanResult&) {
  if (e.shell.CtrlSkip == 1 || e.shell.MsgWait == 0) {
    // No wait: the page goes and the script runs on at the next tick.
    StopPageVoice(e);
    if (e.anim.LipSyncOn) {
      StopLipSync(e);
      for (int32_t* timer : {&e.anim.KutipakuTimer, &e.anim.OshaberiTimer}) {
        if (*timer != 0) e.platform.KillTimer(static_cast<uint32_t>(*timer));
        *timer = 0;
      }
    }
    ClearText(e);
    return;
  }
  StopStepTimer(e);
  DebugLog(e, texts::kLogWaitClickStopped);
  EraseClickIndicator(e);
  e.control.ClickWaiting = 1;
  DebugLog(e, texts::kLogWaitClickMouse);
  EnableSaveItems(e, true);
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
  e.script.ResumeOffset = ScriptTell(e);
  e.flag.FlagBase = 0;
  CopyField(e.control.PushedScript, FieldText(e.script.CurrentScript));
}

void Pop(Engine& e, const ScanResult&) {
  ScriptState& s = e.script;
  if (FieldText(e.control.PushedScript) != FieldText(s.CurrentScript)) {
    CopyField(s.RequestedScript, FieldText(e.control.PushedScript));
    SwitchScript(e);
  }
  ScriptSeek(e, s.ResumeOffset);
}

void SetStackGoLabel(Engine& e, const ScanResult& a) {
  if (std::optional<int32_t> offset = FindLabelExact(e, a.Word(0))) e.script.ResumeOffset = *offset;
}

void SetMode(Engine& e, const ScanResult& a) {
  std::string word(a.Word(0));
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  struct Name {
    const char* word;
    int32_t mode;
  };
  static constexpr Name kNames[] = {
      {"LOGO", mode::kLogo}, {"MMENU", mode::kMainMenu}, {"PLAY", mode::kPlay}, {"OMAKE", mode::kBonus}};
  for (const Name& n : kNames) {
    if (word == n.word) e.shell.EngineMode = n.mode;
  }
}

int ApplyWaitMarker(Engine& e) {
  char* line = e.script.LineBuf;
  size_t length = strnlen(line, kLineBufSize);
  if (length < 5) return -1;
  // The first marker that starts before the line's last five bytes.
  for (size_t at = 0; at + 5 <= length; ++at) {
    if (std::memcmp(line + at, "WAIT", 4) != 0) continue;
    int32_t ms = FixedNumber(std::string_view(line, length), at + 5, 4);
    RestartStepTimer(e, ms);
    line[at] = '\0';
    return static_cast<int>(at);
  }
  return -1;
}

void Custumup(Engine& e, const ScanResult& a) { e.control.ScenarioNo = a.Int(0) & 0xFFFF; }

void DrawSw(Engine& e, const ScanResult& a) { e.control.DrawSw = a.Int(0); }

}  // namespace quillo
