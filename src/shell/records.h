#pragma once
// The shell's records: the input switches of the window procedure and the
// pop-up menu's description.

#include <cstddef>
#include <cstdint>

namespace quillo {

constexpr int kPopupEntries = 5;  // 0 the main menu, 1 save, 2 load, 3 music, 4 message wait
constexpr int kPopupTexts = 10;
constexpr size_t kPopupTextSize = 80;

// One entry of the pop-up menu's description, filled anew at each opening.
// (The platform builds the menus from it, so it keeps no menu handle.)
struct PopupEntry {
  uint16_t count = 0;
  char texts[kPopupTexts][kPopupTextSize] = {};
  uint16_t checks[kPopupTexts] = {};
};

struct ShellState {
  uint8_t EventBusy = 0;
  int32_t CursorStep = 8;
  char KeyTrail[6] = "     ";
  PopupEntry PopupTable[kPopupEntries] = {};
};

}  // namespace quillo
