#include "core/menu_bar.h"

#include "resources/menu.h"

namespace quillo {

void EnableSaveItems(Engine& e, bool enabled) {
  for (uint32_t id = cmd::kSave1; id < cmd::kSave1 + 5; ++id) e.platform.EnableMenuItem(id, enabled);
}

void EnableLoadItems(Engine& e, bool enabled) {
  for (uint32_t id = cmd::kLoad1; id < cmd::kLoad1 + 5; ++id) e.platform.EnableMenuItem(id, enabled);
}

}  // namespace quillo
