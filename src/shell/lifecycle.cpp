#include "shell/lifecycle.h"

#include <cstdio>

#include "resources/texts.h"
#include "script/dispatcher.h"
#include "script/labels.h"
#include "script/script_file.h"
#include "shell/bytes.h"
#include "shell/diagnostics.h"

namespace quillo {
namespace {

constexpr char kStartScript[] = "quill.plt";

}  // namespace

void ApplyCommandLine(Engine& e, std::string_view command_line) {
  ShellState& s = e.shell;
  if (!command_line.empty() && command_line[0] == '/') {
    CopyField(s.VoiceDir, command_line.substr(1));
    s.BaseDir[0] = '\0';
  } else {
    CopyField(s.BaseDir, command_line);
  }
}

void InitializeEngine(Engine& e) {
  e.shell.ScreenWidth = kScreenWidth;
  e.shell.ScreenHeight = kScreenHeight;
  for (int32_t& f : e.flag.flags) f = 0;
  for (int32_t& f : e.flag.flags2) f = 0;
  CopyField(e.shell.KeyTrail, "     ");
  e.shell.EventBusy = 0;
  e.text.CharSize = 16;
  e.flag.RandSeed = static_cast<uint32_t>(e.platform.CalendarSeconds());

  if (!OpenScriptFile(e, kStartScript)) {
    char text[64];
    std::snprintf(text, sizeof text, texts::kStartScriptCantOpenFmt, kStartScript);
    ShowMessage(e, text, texts::kTitle, mb::kOk | mb::kIconStop);
    e.platform.SendClose();
    return;
  }
  for (LabelEntry& entry : e.script.tagtbl) entry = LabelEntry{};
  e.script.tagcount = 0;
  BuildLabelTable(e);
  StartStepTimer(e, e.script.StepPeriod);
}

void ShutdownEngine(Engine& e) {
  CloseScriptFile(e);
  if (e.script.ActiveTimer != 0) {
    uint32_t id = static_cast<uint32_t>(e.script.ActiveTimer);
    if (!e.platform.KillTimer(id)) {
      char text[64];
      std::snprintf(text, sizeof text, texts::kTimerNotKilledFmt, static_cast<int>(id));
      ShowMessage(e, text, texts::kTitle, mb::kOk | mb::kIconWarning);
    }
    e.script.ActiveTimer = 0;
  }
}

}  // namespace quillo
