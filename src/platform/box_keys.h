#pragma once
// A message box answered by keys, the same in the window and headless: its
// buttons stand left to right (Yes and No, or OK alone) and the focus starts
// on the first, the box's default. With `arrows` the arrow keys, the numeric
// pad's 4 8 6 2 and the d-pad move the focus between the buttons; Enter and
// Space (the controller's A) answer the focused one, Esc (B) answers No where
// there is a No and else OK, Y and N answer Yes and No.

#include <cstdint>

namespace quillo {

class BoxKeys {
 public:
  BoxKeys(uint32_t style, bool arrows);
  // A key pressed (a virtual-key code): the answer it gives (mb::kIdOk,
  // kIdYes, kIdNo), or 0 while the box stays open.
  int Press(uint32_t key);
  // The focused button, 0 the first.
  int focused() const { return focused_; }
  int buttons() const { return yes_no_ ? 2 : 1; }
  // Whether an arrow has moved the focus: the box then shows it (until
  // then it looks as it always did).
  bool shown() const { return shown_; }

 private:
  bool yes_no_;
  bool arrows_;
  int focused_ = 0;
  bool shown_ = false;
};

}  // namespace quillo
