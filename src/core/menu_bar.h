#pragma once
// The menu bar's save and load groups: each change grays and disables, or
// enables, all five items of the group. The engine keeps what it set in
// MenuBar (for the state dump).

#include "core/engine.h"

namespace quillo {

void EnableSaveItems(Engine& e, bool enabled);
void EnableLoadItems(Engine& e, bool enabled);
// Sets or clears an item's check mark.
void CheckMenuBarItem(Engine& e, uint32_t id, bool checked);

}  // namespace quillo
