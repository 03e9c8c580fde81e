#include "shell/debug_mode.h"

#include "core/debug_log.h"
#include "core/diagnostics.h"
#include "resources/texts.h"

namespace quillo {

void ToggleDebugMode(Engine& e) {
  CoreState& c = e.core;
  constexpr uint32_t kStyle = mb::kYesNo | mb::kIconWarning;
  if (c.DebugMode == 0) {
    if (ShowMessage(e, texts::kDebugOnQuestion, texts::kTitle, kStyle) != mb::kIdYes) return;
    // A log that cannot be opened leaves the mode on without traces.
    OpenDebugLog(e);
    c.DebugMode = 1;
  } else {
    if (ShowMessage(e, texts::kDebugOffQuestion, texts::kTitle, kStyle) != mb::kIdYes) return;
    c.DebugMode = 0;
    CloseDebugLog(e);
  }
}

}  // namespace quillo
