/*
 * Gives eight input and pointer handlers bodies that only pass the engine and their own name to
 * NotImplemented; points, codes and slots are ignored, so the name string is all that tells one
 * report from another.
 */
#include "screens/unbuilt_screens.h"

#include "shell/diagnostics.h"

namespace quillo {

void TitleScreenEvent(Engine& e, uint32_t, uint32_t, uint32_t) { NotImplemented(e, "TitleScreenEvent"); }
void NameInputEvent(Engine& e, uint32_t, uint32_t, uint32_t) { NotImplemented(e, "NameInputEvent"); }
void ChoiceHover(Engine& e, int, int) { NotImplemented(e, "ChoiceHover"); }
void ChoiceChoose(Engine& e) { NotImplemented(e, "ChoiceChoose"); }
void MoveProgramPointer(Engine& e, int, int) { NotImplemented(e, "MoveProgramPointer"); }
void EraseClickIndicator(Engine& e) { NotImplemented(e, "EraseClickIndicator"); }
void SaveCommand(Engine& e, int) { NotImplemented(e, "SaveCommand"); }
void LoadSlot(Engine& e, int) { NotImplemented(e, "LoadSlot"); }

}  // namespace quillo
