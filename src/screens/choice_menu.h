#pragma once
// The choice menus: the picture menu ("menu") and the list menu in the
// message window ("MeshMenu").

#include <cstddef>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

void menu(Engine& e, const ScanResult& a);      // "menu(%lX,%lX,%lX,%lX)" and its entry lines
void MeshMenu(Engine& e, const ScanResult& a);  // "MeshMenu(%3d,%3d,%lX,%lX,%lX,%lX,%01d)" and its entries

// Where an entry line's label starts: a picture menu's at column 24, a
// list menu's at column 4 (0 the first).
constexpr size_t kMenuLabelColumn = 24;
constexpr size_t kListLabelColumn = 4;
// A list menu counts how often its entry h was taken in flag
// kListCounterFlag + FlagBase + h.
constexpr int kListCounterFlag = 10;
// A list menu's entries are the page's rows.
constexpr int kListEntries = kPageLineCapacity;

// The menus look for the entry at this point of the pointer's image.
constexpr int kMenuHotX = 15, kMenuHotY = 8;

// The pointer is at (x, y): the entry under it lights.
void ChoiceHover(Engine& e, int x, int y);
// The lit entry is taken: the script jumps to its label.
void ChoiceChoose(Engine& e);

// A jump through a condition: no menu is on screen any more.
void ResetChoiceMenu(Engine& e);
// LastJuge: the list menu is over.
void EndListMenu(Engine& e);
// A load: any menu that waits ends completely, nothing of it stays lit.
void EndChoiceMenus(Engine& e);

// Going back to an earlier wait: the menu records as they stood then.
void RestoreChoiceRecords(Engine& e, const ChoiceState& then);

}  // namespace quillo
