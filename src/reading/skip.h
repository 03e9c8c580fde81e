#pragma once
// Skipping read text: while it is on, a page read before (in this run or an
// earlier one) goes by without its click wait, at the pace of the old Ctrl
// skip; it stops by itself at the first unread page (unless the settings'
// skip_unread lets it pass those too), at a choice, the name input, a
// message box and the title screens. Turning it on turns auto-advance off,
// and turning auto-advance on turns it off.

#include <string_view>

#include "core/engine.h"

namespace quillo {

// Tab: skipping on or off. Turned on while a page it passes waits, that
// wait ends at once, as a click ends it.
void ToggleSkip(Engine& e);
// The controller's left trigger: skipping while it is held. Where it stops
// by itself (a choice, an unread page) it goes on at the next page it
// passes, as long as the trigger is held.
void HoldSkip(Engine& e, bool down);
// Skipping stops, for `why` (noted in the trace); nothing when it is off.
void StopSkip(Engine& e, std::string_view why);

// A click wait begins (WaitClick): the history learns whether the page was
// read before this run, and the answer is whether skipping passes the page
// (when it does not, skipping has stopped there).
bool SkipPassesWait(Engine& e);

// After each timer tick: skipping stops where the game waits for the
// player (a choice, the name input, a message box, the title screens); and
// the read marks are written when the title shows again.
void ReadingWatch(Engine& e);

}  // namespace quillo
