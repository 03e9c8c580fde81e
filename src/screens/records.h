#pragma once
// The screens' records: the choice menus, the pointer, the name input, the
// staff roll.

#include <cstddef>
#include <cstdint>

#include "platform/surface.h"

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

// Where an entered character sits on the kana screen: its block (1-8, 0
// for none), column and row.
struct NameCell {
  uint16_t block = 0;
  uint16_t column = 0;
  uint16_t row = 0;
};

constexpr int kNameLength = 5;  // characters the name input takes

struct NameInputState {
  uint16_t enteredCount = 0;   // characters entered so far, 0-5
  uint16_t previousCount = 0;  // the count before the click being handled
  NameCell cells[kNameLength] = {};
};

constexpr int kStaffNameCapacity = 200;
constexpr size_t kStaffTextSize = 80;
constexpr int kStaffLineCapacity = 21;

// A line of the roll, in the roll picture's coordinates.
struct StaffLine {
  char text[kStaffTextSize] = {};
  int32_t x = 0;
  int32_t y = 0;
};

struct StaffRollState {
  int32_t SCROLLTIMER = 0;                              // the roll's timer id (12), 0 when it does not run
  char names[kStaffNameCapacity][kStaffTextSize] = {};  // the records after the first line's
  int32_t lastName = -1;                                // index of the last name read; -1 before any
  int32_t nextName = 0;                                 // the next name to bring on screen
  StaffLine lines[kStaffLineCapacity] = {};
  int32_t lineCount = 0;    // lines in use: 1-21 once a roll has started
  int32_t tickCounter = 0;  // ticks since the last new line, 0-8; kept from one roll to the next
  Surface roll;             // the one-bit roll picture, 541 x 336; made with the first tick
};

}  // namespace quillo
