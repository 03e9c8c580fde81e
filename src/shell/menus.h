#pragma once
// The pop-up menu and the command handler that both menus deliver to.

#include <cstdint>
#include <vector>

#include "core/engine.h"
#include "platform/platform.h"

namespace quillo {

// The pop-up menu as it opens now: its items grayed and checked by the
// engine's state (SavedMode, MenuCount, ClickWaiting, MusicOn, MsgWait).
std::vector<MenuItem> PopupMenuItems(const Engine& e);

// Shows the pop-up menu with its right edge at the client point.
void PopupMenu(Engine& e, int x, int y);

// A command from the menu bar or the pop-up menu.
void MenuCommand(Engine& e, uint32_t id);

}  // namespace quillo
