#pragma once
// The menu screens' records that the interpreter also touches.

#include <cstdint>

namespace quillo {

struct ChoiceState {
  int32_t MenuCount = 0;
  int32_t MenuLit = -1;
  int32_t MeshMenuActive = 0;
};

struct CursorState {
  int32_t CursorShown = 0;
};

}  // namespace quillo
