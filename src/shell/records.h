#pragma once
// The shell's records: the input switches of the window procedure.

#include <cstdint>

namespace quillo {

struct ShellState {
  uint8_t EventBusy = 0;
  int32_t CursorStep = 8;
  char KeyTrail[6] = "     ";
};

}  // namespace quillo
