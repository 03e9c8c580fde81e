#pragma once
// The screens' input handlers and pointer drawing that are not built yet:
// each notes NotImplemented with its name and does nothing else.

#include <cstdint>

#include "shell/engine.h"

namespace quillo {

// A title screen's handler (modes 1-4): `code` 0x202 a click, 0x205 back.
void TitleScreenEvent(Engine& e, uint32_t code, uint32_t wparam, uint32_t lparam);
// The name input's handler (mode 13).
void NameInputEvent(Engine& e, uint32_t code, uint32_t wparam, uint32_t lparam);
// The choice menus: hover at a point, and choose the lit entry.
void ChoiceHover(Engine& e, int x, int y);
void ChoiceChoose(Engine& e);
// The program-drawn pointer: follow the mouse, and erase the click indicator.
void MoveProgramPointer(Engine& e, int x, int y);
void EraseClickIndicator(Engine& e);
// Saving to and loading from a slot (0-4), from the menus.
void SaveCommand(Engine& e, int slot);
void LoadSlot(Engine& e, int slot);

}  // namespace quillo
