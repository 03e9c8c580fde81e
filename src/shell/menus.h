#pragma once
// The pop-up menu and the command handler that both menus deliver to.

#include <cstdint>
#include <vector>

#include "core/engine.h"
#include "platform/platform.h"

namespace quillo {

// The pop-up menu's description as it opens now: the texts of the main menu
// and its four submenus, and their check marks (MusicOn, MsgWait).
void FillPopupTable(const Engine& e, PopupEntry (&table)[kPopupEntries]);
// The pop-up menu built from a description: ids counted up from 40001 across
// the submenus, items grayed by the engine's state (SavedMode, MenuCount,
// ClickWaiting), "終了" last.
std::vector<MenuItem> PopupMenuItems(const Engine& e, const PopupEntry (&table)[kPopupEntries]);
// The pop-up menu as it would open now.
std::vector<MenuItem> PopupMenuItems(const Engine& e);

// Fills PopupTable and shows the pop-up menu with its right edge at the client point.
void PopupMenu(Engine& e, int x, int y);

// A command from the menu bar or the pop-up menu.
void MenuCommand(Engine& e, uint32_t id);

// Whether the window's close button asks as "終了" does: while a scenario
// plays (the story, its list menu or a bonus part, the pop-up menu over
// them), unless the player turned the question off.
bool CloseButtonAsks(const Engine& e);
// The window's close button, when it asks first: the question of "終了",
// and the program closes on Yes; without the question it closes at once.
void CloseButton(Engine& e);

}  // namespace quillo
