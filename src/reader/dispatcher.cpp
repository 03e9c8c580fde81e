/*
 * Each Step takes one line, read from the script or already placed in LineBuf, finds its command
 * in the installed table and calls the handler, or passes the line on as story text.
 */
#include "reader/dispatcher.h"

#include <cstring>

#include "core/bytes.h"
#include "reader/script_file.h"
#include "reader/step_timer.h"

namespace quillo {

void InstallCommands(Engine& e, const CommandSet& commands) { e.script.commands = &commands; }

const Command* FindCommand(std::span<const Command> table, std::string_view line) {
  if (line.empty()) return nullptr;
  for (const Command& c : table) {
    if (c.name[0] != line[0]) continue;
    // The first match in table order wins, so a name that begins with another entry's compared
    // characters must stand before that entry.
    size_t n = static_cast<size_t>(c.compared);
    // Compared as zero-terminated text: a line that ends early differs.
    if (line.size() >= n && std::memcmp(line.data(), c.name, n) == 0) return &c;
  }
  return nullptr;
}

void SetResumeOffset(Engine& e, int32_t offset) { e.script.ResumeOffset = offset; }

void SetLoadingFlag(Engine& e, bool on) { e.script.LoadingFlag = on ? 1 : 0; }

void FeedLine(Engine& e, std::string_view line) {
  // LoadingFlag must be set before this: otherwise Step reads the next script line over the one
  // just copied.
  CopyField(e.script.LineBuf, line);
  Step(e);
}

void Step(Engine& e) {
  ScriptState& s = e.script;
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
    RestartStepTimer(e, s.StepPeriod);
  }
  if (!s.commands) return;
  const Command* cmd = FindCommand(s.commands->table, LineText(e));
  if (!cmd) {
    if (s.commands->story_text) s.commands->story_text(e);
    return;
  }
  ScanResult args;
  if (cmd->format) args = ScanArgs(LineText(e), cmd->format);
  cmd->handler(e, args);
}

}  // namespace quillo
