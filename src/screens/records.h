#pragma once
// The screens' records: the choice menus, the pointer, the staff roll.

#include <cstdint>

namespace quillo {

struct ChoiceState {
  int32_t MenuCount = 0;
  int32_t MenuLit = -1;
  int32_t MeshMenuActive = 0;
  int32_t MeshNoCount = 0;
};

struct CursorState {
  int32_t CursorShown = 0;
  int32_t ClickFrame = 0;  // the click indicator's frame counter
};

struct StaffRollState {
  int32_t SCROLLTIMER = 0;  // the roll's timer id (12), 0 when it does not run
};

}  // namespace quillo
