#pragma once
// The choice menus: the picture menu ("menu") and the list menu in the
// message window ("MeshMenu").

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

void menu(Engine& e, const ScanResult& a);      // "menu(%lX,%lX,%lX,%lX)" and its entry lines
void MeshMenu(Engine& e, const ScanResult& a);  // "MeshMenu(%3d,%3d,%lX,%lX,%lX,%lX,%01d)" and its entries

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

}  // namespace quillo
