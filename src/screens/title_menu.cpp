#include "screens/title_menu.h"

#include "core/diagnostics.h"

namespace quillo {

void MainMenu(Engine& e, const ScanResult&) { NotImplemented(e, "MainMenu"); }

void TitleScreenEvent(Engine& e, uint32_t, uint32_t, uint32_t) { NotImplemented(e, "TitleScreenEvent"); }

}  // namespace quillo
