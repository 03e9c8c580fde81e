#include "screens/choice_menu.h"

#include "core/diagnostics.h"
#include "reader/script_file.h"
#include "screens/pointer.h"

namespace quillo {

void menu(Engine& e, const ScanResult&) {
  ScanArgs(LineText(e), "menu(%lX,%lX,%lX,%lX)");
  SkipBlock(e);
  NotImplemented(e, "menu");
}

void MeshMenu(Engine& e, const ScanResult&) {
  ScanArgs(LineText(e), "MeshMenu(%3d,%3d,%lX,%lX,%lX,%lX,%01d)");
  SkipBlock(e);
  NotImplemented(e, "MeshMenu");
}

void ChoiceHover(Engine& e, int, int) { NotImplemented(e, "ChoiceHover"); }
void ChoiceChoose(Engine& e) { NotImplemented(e, "ChoiceChoose"); }

void ResetChoiceMenu(Engine& e) {
  e.choice.MenuCount = 0;
  e.choice.MenuLit = -1;
  SetPointerShown(e, false);
}

void EndChoiceMenus(Engine& e) {
  ChoiceState& c = e.choice;
  c.MenuCount = 0;
  c.MenuLit = -1;
  c.MeshMenuActive = 0;
  c.MeshNoCount = 0;
  e.script.MenuHover = -1;
}

void EndListMenu(Engine& e) {
  e.choice.MeshMenuActive = 0;
  SetPointerShown(e, true);
}

}  // namespace quillo
