#include "shell/window_proc.h"

#include "script/dispatcher.h"
#include "shell/diagnostics.h"
#include "shell/lifecycle.h"

namespace quillo {
namespace {

void RunTimer(Engine& e, uint32_t id) {
  switch (id) {
    case 1: Step(e); break;
    case 2: NotImplemented(e, "ClickIndicatorStep"); break;
    case 5: NotImplemented(e, "RevealStep"); break;
    case 6:
    case 11: NotImplemented(e, "DrawBlinkFrame"); break;
    case 7: NotImplemented(e, "DrawMouthFrame"); break;
    case 8: NotImplemented(e, "OshaberiTimer"); break;
    case 9: NotImplemented(e, "DrawAnimFrame"); break;
    case 10: NotImplemented(e, "MouseTimer"); break;
    case 12: NotImplemented(e, "StaffRollStep"); break;
    default: break;  // ids 3, 4 and any other: nothing
  }
}

}  // namespace

void OnTimer(Engine& e, uint32_t id) {
  // A tick that arrives while another tick or a pointer move is handled, or
  // while the window has no focus, is dropped and not made up later.
  if (e.shell.EventBusy) return;
  e.shell.EventBusy = 1;
  RunTimer(e, id);
  e.shell.EventBusy = 0;
}

std::optional<int32_t> WindowProc(Engine& e, const Message& m) {
  switch (m.kind) {
    case MsgKind::Create:
      InitializeEngine(e);
      return 0;
    case MsgKind::Destroy:
      ShutdownEngine(e);
      e.platform.PostQuit(0);
      return 0;
    case MsgKind::SetFocus:
      e.shell.EventBusy = 0;
      e.shell.RefreshOnly = 0;
      return 0;
    case MsgKind::KillFocus:
      e.shell.EventBusy = 1;
      e.shell.RefreshOnly = 1;
      e.shell.CtrlSkip = 0;
      return 0;
    case MsgKind::Timer:
      OnTimer(e, m.wparam);
      return 0;
    case MsgKind::Paint:
      return 0;
    case MsgKind::Close:
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace quillo
