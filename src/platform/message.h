#pragma once
// The messages the platform delivers to the window procedure. They keep the
// shape of the old single-threaded window messages: a kind, a word parameter
// and a long parameter.

#include <cstdint>
#include <functional>
#include <optional>

namespace quillo {

enum class MsgKind : uint8_t {
  Create,
  Destroy,
  Move,
  SetFocus,
  KillFocus,
  Paint,
  QueryNewPalette,
  PaletteChanged,  // wparam: 1 when this window caused the change
  Timer,           // wparam: timer id
  KeyDown,         // wparam: virtual-key code
  KeyUp,
  MouseMove,  // lparam: client x in the low 16 bits, y in the high 16 bits
  LButtonDown,
  LButtonUp,
  RButtonDown,
  RButtonUp,
  MouseWheel,   // wparam: notches as a signed number, up (away from the player) positive; lparam: as MouseMove
  Command,      // wparam: menu command id
  MusicNotify,  // wparam: notify code
  Close,
  CloseButton,  // the window's close button, while it asks first (SetCloseButtonAsks)
  Reload,       // read the game's changed scripts and pictures again (Shift+R, --watch)
};

const char* MsgKindName(MsgKind kind);

struct Message {
  MsgKind kind = MsgKind::Create;
  uint32_t wparam = 0;
  uint32_t lparam = 0;
};

// x and y packed as the old platform packed client points: two 16-bit fields.
constexpr uint32_t PackPoint(int x, int y) {
  return (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFFu);
}
constexpr int LowWord(uint32_t v) { return static_cast<int>(v & 0xFFFFu); }
constexpr int HighWord(uint32_t v) { return static_cast<int>(v >> 16); }
constexpr int SignedLowWord(uint32_t v) { return static_cast<int16_t>(v & 0xFFFFu); }
constexpr int SignedHighWord(uint32_t v) { return static_cast<int16_t>(v >> 16); }

// The window procedure: returns the message's result, or nothing to ask for
// the platform's default handling (which turns a close request into the
// destruction of the window).
using WindowProcFn = std::function<std::optional<int32_t>(const Message&)>;

// Virtual-key codes of the keys the engine knows.
namespace vk {
constexpr uint32_t kBack = 0x08;  // Backspace
constexpr uint32_t kTab = 0x09;
constexpr uint32_t kReturn = 0x0D;
constexpr uint32_t kControl = 0x11;
constexpr uint32_t kEscape = 0x1B;
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kPrior = 0x21;  // PageUp
constexpr uint32_t kNext = 0x22;   // PageDown
constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kUp = 0x26;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kDown = 0x28;
constexpr uint32_t kNumpad0 = 0x60;
constexpr uint32_t kF1 = 0x70;
constexpr uint32_t kF2 = 0x71;
constexpr uint32_t kF3 = 0x72;
constexpr uint32_t kF5 = 0x74;
constexpr uint32_t kF9 = 0x78;
constexpr uint32_t kF11 = 0x7A;
constexpr uint32_t kF12 = 0x7B;
// A game controller's buttons, as later versions of the platform name them.
constexpr uint32_t kGamepadA = 0xC3;
constexpr uint32_t kGamepadB = 0xC4;
constexpr uint32_t kGamepadY = 0xC6;
constexpr uint32_t kGamepadLeftTrigger = 0xC9;  // held down past half way
constexpr uint32_t kGamepadDpadUp = 0xCB;
constexpr uint32_t kGamepadDpadDown = 0xCC;
constexpr uint32_t kGamepadDpadLeft = 0xCD;
constexpr uint32_t kGamepadDpadRight = 0xCE;
constexpr uint32_t kGamepadView = 0xD0;  // the small button left of the middle (Back, Select)
}  // namespace vk

}  // namespace quillo
