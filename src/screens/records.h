#pragma once
// The screens' records: the choice menus, the pointer, the name input, the
// staff roll.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/surface.h"

namespace quillo {

struct ChoiceState {
  int32_t MenuCount = 0;  // entries of the menu on screen; 0: no menu waits
  int32_t MenuLit = -1;   // the entry drawn in the highlight colours, -1 none
  int32_t MeshMenuActive = 0;
  int32_t MeshNoCount = 0;  // a list menu's choice leaves its counter alone
  int32_t ReplayLimit = 0;  // entries a picture menu shows in replay mode; 0 all
  // The four colours of the menu on screen (0xBBGGRR), from its command line.
  uint32_t HighlightColor = 0, HighlightShadow = 0, NormalColor = 0, NormalShadow = 0;
  int32_t meshX = 0, meshY = 0;  // the list menu's origin
};

// Auto-advance's wait for the page in the window (screens/click_wait.cpp).
struct AutoAdvanceState {
  int32_t timer = 0;     // 13 while its timer runs, else 0
  uint32_t readyAt = 0;  // the tick count at which the page's reading time has passed
};

constexpr int kPointerKinds = 13;
constexpr int kPointerFrames = 3;
constexpr int kPointerKindArrow = 0;    // the picture menu's pointer
constexpr int kPointerKindClick = 7;    // the click-wait indicator
constexpr int kPointerKindSelect = 12;  // the list menu's pointer

// One image of the icon store, read (or drawn) the first time it is needed.
struct StoredIcon {
  bool ready = false;
  Icon icon;
};

struct CursorState {
  int32_t CursorShown = 0;
  int32_t CursorKind = 0;                  // the kind row of the pointer
  int32_t pointerX = 319, pointerY = 199;  // the last mouse position given to the pointer
  int32_t drawnX = 0, drawnY = 0;          // where its image was last drawn
  int32_t pointerFrame = 0;                // 0-2
  int32_t MouseTimer = 0;                  // timer 10's id while it runs, else 0
  int32_t ClickKind = 0;                   // the click indicator's kind row
  int32_t ClickFrame = 0;                  // the click indicator's frame counter, 0-3
  int32_t ClickTimer = 0;                  // timer 2's id while it runs, else 0
  std::vector<StoredIcon> icons;           // by image name, in the order of the kind table's names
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
