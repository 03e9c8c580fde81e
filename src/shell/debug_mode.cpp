#include "shell/debug_mode.h"

#include <string>

#include "resources/texts.h"
#include "shell/bytes.h"
#include "shell/diagnostics.h"

namespace quillo {

void ToggleDebugMode(Engine& e) {
  ShellState& s = e.shell;
  constexpr uint32_t kStyle = mb::kYesNo | mb::kIconWarning;
  if (s.DebugMode == 0) {
    if (ShowMessage(e, texts::kDebugOnQuestion, texts::kTitle, kStyle) != mb::kIdYes) return;
    // A log that cannot be opened leaves the mode on without traces.
    s.DebugLog = e.platform.OpenTextFile(std::string(FieldText(s.BaseDir)) + kDebugLogName, "wt");
    s.DebugMode = 1;
  } else {
    if (ShowMessage(e, texts::kDebugOffQuestion, texts::kTitle, kStyle) != mb::kIdYes) return;
    s.DebugMode = 0;
    if (s.DebugLog != 0) e.platform.CloseTextFile(s.DebugLog);
    s.DebugLog = 0;
  }
}

void DebugLog(Engine& e, std::string_view line) {
  if (e.shell.DebugLog != 0) e.platform.WriteTextFile(e.shell.DebugLog, line);
}

}  // namespace quillo
