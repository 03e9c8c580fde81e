/*
 * Reports through the platform, with message boxes for the player and named notes for the trace.
 */
#include "core/diagnostics.h"

#include "core/voicing.h"
#include "resources/texts.h"

namespace quillo {

int ShowMessage(Engine& e, std::string_view text, std::string_view caption, uint32_t style) {
  ++e.core.MessageBoxes;
  SayMessageBox(e, text, style);
  return e.platform.MessageBox(text, caption, style);
}

void CloseAfterFatalMessage(Engine& e) {
  // Noted first, because shut-down runs inside SendClose.
  e.platform.Note("Fatal", {});
  e.platform.SendClose();
}

void NotImplemented(Engine& e, std::string_view name) { e.platform.Note("NotImplemented", {Text("name", name)}); }

void Refused(Engine& e, std::string_view what, std::string_view why) {
  e.platform.Note("Refused", {Text("what", what), Text("why", why)});
}

void KillTimerAtShutdown(Engine& e, int32_t& id, std::string_view message) {
  if (id == 0) return;
  if (!e.platform.KillTimer(static_cast<uint32_t>(id))) {
    ShowMessage(e, message, texts::kTitle, mb::kOk | mb::kIconWarning);
  }
  // Cleared even after a refusal, so a repeated call neither stops the timer nor warns again.
  id = 0;
}

}  // namespace quillo
