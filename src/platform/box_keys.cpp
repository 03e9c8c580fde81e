/*
 * Turns key presses one at a time into a message box's answer, keeping only the focus and whether
 * to show it between presses.
 */
#include "platform/box_keys.h"

#include "platform/key_direction.h"
#include "platform/message.h"
#include "platform/platform.h"

namespace quillo {

BoxKeys::BoxKeys(uint32_t style, bool arrows) : yes_no_((style & mb::kButtonsMask) == mb::kYesNo), arrows_(arrows) {}

int BoxKeys::Press(uint32_t key) {
  if (std::optional<FocusDirection> d = DirectionOfKey(key)) {
    // Left and up go to the first button, right and down to the last.
    bool back = *d == FocusDirection::kLeft || *d == FocusDirection::kUp;
    // With OK alone, buttons() - 1 is 0, so either direction stays on it. With arrows off the key
    // is still used up here and answers nothing.
    if (arrows_) focused_ = back ? 0 : buttons() - 1;
    shown_ = arrows_;
    return 0;
  }
  switch (key) {
    case vk::kReturn:
    case vk::kSpace:
    case vk::kGamepadA: return !yes_no_ ? mb::kIdOk : (focused_ == 1 ? mb::kIdNo : mb::kIdYes);
    case vk::kEscape:
    case vk::kGamepadB: return yes_no_ ? mb::kIdNo : mb::kIdOk;
    case 'Y': return yes_no_ ? mb::kIdYes : 0;
    case 'N': return yes_no_ ? mb::kIdNo : 0;
    default: return 0;
  }
}

}  // namespace quillo
