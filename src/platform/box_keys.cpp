#include "platform/box_keys.h"

#include "platform/message.h"
#include "platform/platform.h"

namespace quillo {

BoxKeys::BoxKeys(uint32_t style, bool arrows) : yes_no_((style & mb::kButtonsMask) == mb::kYesNo), arrows_(arrows) {}

int BoxKeys::Press(uint32_t key) {
  switch (key) {
    case vk::kReturn:
    case vk::kSpace:
    case vk::kGamepadA: return !yes_no_ ? mb::kIdOk : (focused_ == 1 ? mb::kIdNo : mb::kIdYes);
    case vk::kEscape:
    case vk::kGamepadB: return yes_no_ ? mb::kIdNo : mb::kIdOk;
    case 'Y': return yes_no_ ? mb::kIdYes : 0;
    case 'N': return yes_no_ ? mb::kIdNo : 0;
    case vk::kLeft:
    case vk::kUp:
    case vk::kNumpad0 + 4:
    case vk::kNumpad0 + 8:
    case vk::kGamepadDpadLeft:
    case vk::kGamepadDpadUp:
      if (arrows_) focused_ = 0;
      shown_ = arrows_;
      return 0;
    case vk::kRight:
    case vk::kDown:
    case vk::kNumpad0 + 6:
    case vk::kNumpad0 + 2:
    case vk::kGamepadDpadRight:
    case vk::kGamepadDpadDown:
      if (arrows_) focused_ = buttons() - 1;
      shown_ = arrows_;
      return 0;
    default: return 0;
  }
}

}  // namespace quillo
