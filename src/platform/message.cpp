/*
 * Turns a message kind into a fixed lower-case word. The switch has no default, so a compiler that
 * warns about unhandled enumerators can point at a kind added without a name; a value that matches
 * no case falls through to "unknown". The results are string literals, valid for the whole run and
 * not to be freed.
 */
#include "platform/message.h"

namespace quillo {

const char* MsgKindName(MsgKind kind) {
  switch (kind) {
    case MsgKind::Create: return "create";
    case MsgKind::Destroy: return "destroy";
    case MsgKind::Move: return "move";
    case MsgKind::SetFocus: return "setfocus";
    case MsgKind::KillFocus: return "killfocus";
    case MsgKind::Paint: return "paint";
    case MsgKind::QueryNewPalette: return "querynewpalette";
    case MsgKind::PaletteChanged: return "palettechanged";
    case MsgKind::Timer: return "timer";
    case MsgKind::KeyDown: return "keydown";
    case MsgKind::KeyUp: return "keyup";
    case MsgKind::MouseMove: return "mousemove";
    case MsgKind::LButtonDown: return "lbuttondown";
    case MsgKind::LButtonUp: return "lbuttonup";
    case MsgKind::RButtonDown: return "rbuttondown";
    case MsgKind::RButtonUp: return "rbuttonup";
    case MsgKind::MouseWheel: return "mousewheel";
    case MsgKind::Command: return "command";
    case MsgKind::MusicNotify: return "musicnotify";
    case MsgKind::Close: return "close";
    case MsgKind::CloseButton: return "closebutton";
    case MsgKind::Reload: return "reload";
  }
  return "unknown";
}

}  // namespace quillo
