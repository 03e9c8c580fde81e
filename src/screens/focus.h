#pragma once
// Moving by keys from entry to entry: on a screen with entries (a choice
// menu, the title screens, the name input) the arrow keys and the game
// controller's d-pad take the pointer to the next entry in their direction,
// where a click (Enter, A) takes it. Screens without entries keep the
// arrows' step of the pointer.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/engine.h"
#include "platform/key_direction.h"
#include "platform/platform.h"

namespace quillo {

// An entry's rectangle in picture pixels, edges included.
struct EntryBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The entries of the screen that stands, in their order; none where the
// screen has none (a page, the pop-up menu).
std::vector<EntryBox> ScreenEntries(const Engine& e);

// Where the pointer goes for one step in direction `d` from `pointer`: the
// middle of the next entry that way from the entry under the pointer, or,
// when the pointer stands on none, of the entry nearest it. At the last
// entry in a direction the pointer stays on that entry. Nothing when the
// screen has no entries.
std::optional<Point> FocusStep(const Engine& e, FocusDirection d, Point pointer);

}  // namespace quillo
