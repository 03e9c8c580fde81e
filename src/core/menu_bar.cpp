/*
 * Changes menu items on the platform and mirrors their state in e.core.MenuBar.
 */
#include "core/menu_bar.h"

#include "resources/menu.h"

namespace quillo {
namespace {

void EnableGroup(Engine& e, uint32_t first, bool enabled) {
  // Covers five ids in a row, so each group's commands must be numbered consecutively.
  for (uint32_t id = first; id < first + 5; ++id) {
    e.platform.EnableMenuItem(id, enabled);
    e.core.MenuBar.grayed[id - kFirstMenuBarId] = enabled ? 0 : 1;
  }
}

}  // namespace

void EnableSaveItems(Engine& e, bool enabled) { EnableGroup(e, cmd::kSave1, enabled); }

void EnableLoadItems(Engine& e, bool enabled) { EnableGroup(e, cmd::kLoad1, enabled); }

void CheckMenuBarItem(Engine& e, uint32_t id, bool checked) {
  e.platform.CheckMenuItem(id, checked);
  // Other ids still reach the platform but have no slot in the mirror.
  if (id >= kFirstMenuBarId && id < kFirstMenuBarId + kMenuBarIds) {
    e.core.MenuBar.checked[id - kFirstMenuBarId] = checked ? 1 : 0;
  }
}

}  // namespace quillo
