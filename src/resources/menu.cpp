/*
 * Builds the menu bar as a new tree of items on each call: four drop-down menus and an exit entry
 * that stands in the bar itself. The command id in an entry is all that ties it to its action.
 */
#include "resources/menu.h"

#include "resources/texts.h"

namespace quillo {

std::vector<MenuItem> MenuBar101() {
  auto item = [](uint32_t id, const char* text) { return MenuItem{id, text, {}, false, false}; };
  auto submenu = [](const char* text, std::vector<MenuItem> items) {
    return MenuItem{0, text, std::move(items), false, false};
  };
  // The save and load ids run in slot order, so an entry's slot is its id less the first of its
  // range: 40008 - cmd::kLoad1 = 2.
  return {
      submenu(texts::kMenuSave, {item(40001, texts::kMenuSave1), item(40002, texts::kMenuSave2),
                                 item(40003, texts::kMenuSave3), item(40004, texts::kMenuSave4),
                                 item(40005, texts::kMenuSave5), item(cmd::kSlotScreen, texts::kMenuSlotScreen)}),
      submenu(texts::kMenuLoad,
              {item(40006, texts::kMenuLoad1), item(40007, texts::kMenuLoad2), item(40008, texts::kMenuLoad3),
               item(40009, texts::kMenuLoad4), item(40010, texts::kMenuLoad5),
               item(cmd::kSlotScreenFromLoad, texts::kMenuSlotScreen)}),
      submenu(texts::kMenuMusic, {item(cmd::kMusicOn, texts::kMenuOn), item(cmd::kMusicOff, texts::kMenuOff)}),
      submenu(texts::kMenuMessage, {item(cmd::kWaitOn, texts::kMenuWaitOn), item(cmd::kWaitOff, texts::kMenuWaitOff)}),
      item(cmd::kExit, texts::kMenuExit),
  };
}

}  // namespace quillo
