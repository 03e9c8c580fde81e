/*
 * Runs the script a line at a time: Step reads past lines beginning with '/', ':' or a carriage
 * return, matches the next one against the command table, and calls its handler or shows it as
 * story text. LineBuf and LineStart carry the line between these functions. ActiveTimer holds the
 * id of the running step timer, 0 for none.
 */
#include "script/dispatcher.h"

#include <cstring>

#include "message/text_display.h"
#include "script/commands.h"
#include "script/script_file.h"

namespace quillo {

void StartStepTimer(Engine& e, int32_t period) {
  e.script.ActiveTimer = e.platform.SetTimer(kTimerStep, static_cast<uint32_t>(period)) ? kTimerStep : 0;
}

void StopStepTimer(Engine& e) {
  if (e.script.ActiveTimer != 0) e.platform.KillTimer(static_cast<uint32_t>(e.script.ActiveTimer));
  e.script.ActiveTimer = 0;
}

void RestartStepTimer(Engine& e, int32_t period) {
  StopStepTimer(e);
  StartStepTimer(e, period);
}

const Command* FindCommand(std::string_view line) {
  if (line.empty()) return nullptr;
  // The first matching row wins, so a row whose compared text begins another row's must stand
  // after it.
  for (const Command& c : CommandTable()) {
    if (c.name[0] != line[0]) continue;
    size_t n = static_cast<size_t>(c.compared);
    // Compared as zero-terminated text: a line that ends early differs.
    if (line.size() >= n && std::memcmp(line.data(), c.name, n) == 0) return &c;
  }
  return nullptr;
}

void StoryText(Engine& e) {
  ScriptState& s = e.script;
  if (s.LoadingFlag == 0) s.ResumeOffset = s.LineStart;
  if (s.LineBuf[0] == '\r') return;
  if (e.text.TextFlg != 0) ClearText(e);
  ShowTextPage(e);
  if (e.shell.MsgWait == 0) StartStepTimer(e, e.text.AutoDelay);
}

void Step(Engine& e) {
  ScriptState& s = e.script;
  // With LoadingFlag set, the line already in LineBuf is run, without reading or restarting the
  // timer here.
  if (s.LoadingFlag == 0) {
    for (;;) {
      s.LineStart = ScriptTell(e);
      if (!ReadScriptLine(e)) {
        e.platform.SendClose();
        return;
      }
      char c = s.LineBuf[0];
      if (c != '/' && c != '\r' && c != ':') break;
    }
    // Done before the handler runs, so a handler that stops or re-times the timer has the last
    // word.
    RestartStepTimer(e, s.StepPeriod);
  }
  const Command* cmd = FindCommand(LineText(e));
  if (!cmd) {
    StoryText(e);
    return;
  }
  ScanResult args;
  if (cmd->format) args = ScanArgs(LineText(e), cmd->format);
  cmd->handler(e, args);
}

}  // namespace quillo
