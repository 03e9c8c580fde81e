#include "shell/window_proc.h"

#include "graphics/repaint.h"
#include "reading/skip.h"
#include "rollback/rollback.h"
#include "shell/entry.h"
#include "shell/input.h"
#include "shell/lifecycle.h"
#include "shell/menus.h"
#include "shell/reload.h"
#include "shell/timers.h"
#include "sound/music.h"

namespace quillo {
namespace {

// The palette messages. Pictures are kept in true colour, so realizing the
// game palette changes no entry and nothing needs repainting.
int32_t OnQueryNewPalette(Engine& e) {
  if (e.graphics.hGPal) e.core.RefreshOnly = 1;
  return 0;
}

}  // namespace

void OnTimer(Engine& e, uint32_t id) {
  // A tick that arrives while another tick or a pointer move is handled, or
  // while the window has no focus, is dropped and not made up later.
  if (e.shell.EventBusy) return;
  e.shell.EventBusy = 1;
  RunTimer(e, id);
  ReadingWatch(e);
  e.shell.EventBusy = 0;
}

namespace {

// The message itself, handed to its subsystem.
std::optional<int32_t> HandleMessage(Engine& e, const Message& m) {
  switch (m.kind) {
    case MsgKind::Create:
      InitializeEngine(e);
      ApplyWarp(e);
      return 0;
    case MsgKind::Destroy:
      ShutdownEngine(e);
      e.platform.PostQuit(0);
      return 0;
    case MsgKind::Move:
      e.core.RefreshOnly = 1;
      e.platform.Invalidate(nullptr);
      return 0;
    case MsgKind::SetFocus:
      e.shell.EventBusy = 0;
      e.core.RefreshOnly = 0;
      return 0;
    case MsgKind::KillFocus:
      e.shell.EventBusy = 1;
      e.core.RefreshOnly = 1;
      e.core.CtrlSkip = 0;
      return 0;
    case MsgKind::Paint:
      if (!e.graphics.hbmp.empty()) Repaint(e, e.platform.WindowSurface());
      return 0;
    case MsgKind::QueryNewPalette: return OnQueryNewPalette(e);
    case MsgKind::PaletteChanged:
      // Ignored when this window changed the palette.
      return m.wparam ? 0 : OnQueryNewPalette(e);
    case MsgKind::Timer: OnTimer(e, m.wparam); return 0;
    case MsgKind::KeyDown: OnKeyDown(e, m.wparam); return 0;
    case MsgKind::KeyUp: OnKeyUp(e, m.wparam); return 0;
    case MsgKind::MouseMove: OnMouseMove(e, m.lparam); return 0;
    case MsgKind::LButtonDown: OnLeftButtonDown(e, m.wparam, m.lparam); return 0;
    case MsgKind::LButtonUp: return 0;
    case MsgKind::RButtonDown:
      if (!OnRightButtonDown(e, m.wparam, m.lparam)) return std::nullopt;
      return 0;
    case MsgKind::RButtonUp: OnRightButtonUp(e, m.wparam, m.lparam); return 0;
    case MsgKind::MouseWheel: OnMouseWheel(e, static_cast<int32_t>(m.wparam), m.lparam); return 0;
    case MsgKind::Command: MenuCommand(e, m.wparam); return 0;
    case MsgKind::MusicNotify: RestartMusic(e); return 0;
    case MsgKind::Close: return std::nullopt;
    case MsgKind::CloseButton: CloseButton(e); return 0;
    case MsgKind::Reload: ReloadGame(e); return 0;
  }
  return std::nullopt;
}

// Input that may end a wait for the player: the wait is kept for going
// back when it ended (PageUp, PageDown and the View button go back and
// forth themselves).
bool MayEndWait(const Message& m) {
  switch (m.kind) {
    case MsgKind::KeyDown: return m.wparam != vk::kPrior && m.wparam != vk::kNext && m.wparam != vk::kGamepadView;
    case MsgKind::LButtonDown:
    case MsgKind::Command: return true;
    case MsgKind::Timer: return m.wparam == timer::kAutoAdvance;
    default: return false;
  }
}

}  // namespace

std::optional<int32_t> WindowProc(Engine& e, const Message& m) {
  std::optional<int32_t> result;
  if (MayEndWait(m)) {
    std::shared_ptr<const RollbackSnapshot> before = BeforeWaitInput(e);
    result = HandleMessage(e, m);
    AfterWaitInput(e, std::move(before));
  } else {
    result = HandleMessage(e, m);
  }
  // Whatever the message changed, the close button asks from now on as the
  // engine's state now says.
  e.platform.SetCloseButtonAsks(CloseButtonAsks(e));
  return result;
}

}  // namespace quillo
