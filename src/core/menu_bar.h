#pragma once
// The menu bar's save and load groups: each change grays and disables, or
// enables, all five items of the group.

#include "core/engine.h"

namespace quillo {

void EnableSaveItems(Engine& e, bool enabled);
void EnableLoadItems(Engine& e, bool enabled);

}  // namespace quillo
