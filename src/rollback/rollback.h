#pragma once
// Going back to an earlier page: each wait the player ends (a page's click
// wait, a choice menu) is kept as a snapshot of every subsystem's records,
// the window's picture and the running timers; PageUp restores the one
// before the present wait, PageDown the one after it again, and the text
// history's "return here" any of them. The snapshots share the bytes that
// did not change from one to the next.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/engine.h"

namespace quillo {

struct RollbackSnapshot;

// Whether a wait for the player stands now: a page's click wait or a
// choice menu, in a scenario or a bonus part.
bool WaitStands(const Engine& e);

// Around an input that may end a wait: the snapshot of the wait that stands
// before it (none when none stands), and after it, the snapshot is kept
// when the wait has ended.
std::shared_ptr<const RollbackSnapshot> BeforeWaitInput(Engine& e);
void AfterWaitInput(Engine& e, std::shared_ptr<const RollbackSnapshot> before);

// PageUp: back one wait. PageDown: forward again along the same waits.
void GoBack(Engine& e);
void GoForward(Engine& e);

// The history's pages as ShowHistory shows them: those the game can go back
// to marked can_return.
std::vector<HistoryPage> PagesWithReturnMarks(Engine& e);
// "Return here" beside history page `index`: back to that page's wait.
void ReturnToHistoryPage(Engine& e, size_t index);

// The title screens: the waits of the scenario left behind are forgotten.
void ForgetWaits(Engine& e);

// The bytes the snapshots hold, shared bytes counted once.
size_t RollbackBytes(const Engine& e);

}  // namespace quillo
