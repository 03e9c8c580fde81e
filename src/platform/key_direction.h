#pragma once
// The keys that point a way: the arrow keys, the numeric pad's 4, 8, 6 and
// 2, and the game controller's d-pad.

#include <cstdint>
#include <optional>

#include "platform/message.h"

namespace quillo {

enum class FocusDirection : uint8_t { kLeft, kUp, kRight, kDown };

// The direction of an arrow key, of the numeric pad's 4, 8, 6 and 2, and of
// the d-pad; nothing for any other key.
inline std::optional<FocusDirection> DirectionOfKey(uint32_t key) {
  switch (key) {
    case vk::kLeft:
    case vk::kNumpad0 + 4:
    case vk::kGamepadDpadLeft: return FocusDirection::kLeft;
    case vk::kUp:
    case vk::kNumpad0 + 8:
    case vk::kGamepadDpadUp: return FocusDirection::kUp;
    case vk::kRight:
    case vk::kNumpad0 + 6:
    case vk::kGamepadDpadRight: return FocusDirection::kRight;
    case vk::kDown:
    case vk::kNumpad0 + 2:
    case vk::kGamepadDpadDown: return FocusDirection::kDown;
    default: return std::nullopt;
  }
}

// Whether the key is one of the d-pad's four.
inline bool IsPadDirection(uint32_t key) {
  return key == vk::kGamepadDpadUp || key == vk::kGamepadDpadDown || key == vk::kGamepadDpadLeft ||
         key == vk::kGamepadDpadRight;
}

}  // namespace quillo
