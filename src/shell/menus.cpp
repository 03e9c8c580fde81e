#include "shell/menus.h"

#include "core/diagnostics.h"
#include "core/menu_bar.h"
#include "message/text_display.h"
#include "reader/step_timer.h"
#include "resources/menu.h"
#include "resources/texts.h"
#include "save/save_slots.h"
#include "screens/click_wait.h"
#include "sound/music.h"

namespace quillo {
namespace {

void RestoreMode(Engine& e) {
  if (e.core.EngineMode == mode::kPopup) e.core.EngineMode = e.core.SavedMode;
}

void CheckPair(Engine& e, uint32_t on, uint32_t off) {
  e.platform.CheckMenuItem(on, true);
  e.platform.CheckMenuItem(off, false);
}

// "ウエイト無": a click wait in progress ends, the page goes and saving is off.
void MessageWaitOff(Engine& e) {
  if (e.settings.MsgWait != 0 && (e.core.EngineMode == mode::kPlay || e.core.EngineMode == mode::kPopup)) {
    EndClickWait(e, false);
    if (e.text.TextFlg != 0 && e.choice.MenuCount == 0) ClearText(e);
    EnableSaveItems(e, false);
  }
  e.settings.MsgWait = 0;
}

}  // namespace

std::vector<MenuItem> PopupMenuItems(const Engine& e) {
  int32_t saved = e.core.SavedMode;
  bool save_gray = saved == mode::kMainMenu || saved == mode::kBonus || e.choice.MenuCount != 0 ||
                   (saved == mode::kPlay && e.core.ClickWaiting == 0);
  bool load_gray = saved == mode::kBonus;
  // A grayed item never shows its check mark.
  auto item = [](uint32_t id, const char* text, bool gray, bool check) {
    return MenuItem{id, text, {}, gray, !gray && check};
  };
  auto submenu = [](const char* text, std::vector<MenuItem> items) { return MenuItem{0, text, std::move(items), false, false}; };
  const char* saves[] = {texts::kMenuSave1, texts::kMenuSave2, texts::kMenuSave3, texts::kMenuSave4, texts::kMenuSave5};
  const char* loads[] = {texts::kMenuLoad1, texts::kMenuLoad2, texts::kMenuLoad3, texts::kMenuLoad4, texts::kMenuLoad5};
  std::vector<MenuItem> save_items, load_items;
  for (uint32_t i = 0; i < 5; ++i) {
    save_items.push_back(item(cmd::kSave1 + i, saves[i], save_gray, false));
    load_items.push_back(item(cmd::kLoad1 + i, loads[i], load_gray, false));
  }
  bool music = e.settings.MusicOn != 0, wait = e.settings.MsgWait != 0;
  return {
      submenu(texts::kMenuSave, std::move(save_items)),
      submenu(texts::kMenuLoad, std::move(load_items)),
      submenu(texts::kMenuMusic, {item(cmd::kMusicOn, texts::kMenuOn, false, music),
                                  item(cmd::kMusicOff, texts::kMenuOff, false, !music)}),
      submenu(texts::kMenuMessageWait, {item(cmd::kWaitOn, texts::kMenuWaitOn, false, wait),
                                        item(cmd::kWaitOff, texts::kMenuWaitOff, false, !wait)}),
      item(cmd::kExit, texts::kMenuExit, false, false),
  };
}

void PopupMenu(Engine& e, int x, int y) { e.platform.TrackPopupMenu(PopupMenuItems(e), x, y); }

void MenuCommand(Engine& e, uint32_t id) {
  e.core.CtrlSkip = 0;
  if (id >= cmd::kSave1 && id < cmd::kSave1 + 5) {
    SaveCommand(e, static_cast<int>(id - cmd::kSave1));
  } else if (id >= cmd::kLoad1 && id < cmd::kLoad1 + 5) {
    LoadSlot(e, static_cast<int>(id - cmd::kLoad1));
  } else if (id == cmd::kMusicOn) {
    CheckPair(e, cmd::kMusicOn, cmd::kMusicOff);
    e.settings.MusicOn = 1;
    RestoreMode(e);
  } else if (id == cmd::kMusicOff) {
    CheckPair(e, cmd::kMusicOff, cmd::kMusicOn);
    if (e.sound.MusicOpen) CloseMusic(e);
    e.settings.MusicOn = 0;
    RestoreMode(e);
  } else if (id == cmd::kWaitOn) {
    // A click wait in progress keeps waiting for its click.
    CheckPair(e, cmd::kWaitOn, cmd::kWaitOff);
    e.settings.MsgWait = 1;
    RestoreMode(e);
  } else if (id == cmd::kWaitOff) {
    CheckPair(e, cmd::kWaitOff, cmd::kWaitOn);
    MessageWaitOff(e);
    RestoreMode(e);
  } else if (id == cmd::kExit) {
    bool yes = ShowMessage(e, texts::kExitQuestion, texts::kTitle, mb::kYesNo) == mb::kIdYes;
    RestoreMode(e);
    if (yes) {
      e.platform.PostClose();
      return;
    }
  } else {
    return;
  }
  // A choice menu that waits keeps the script stopped until its choice.
  if (e.choice.MenuCount != 0) return;
  if ((e.core.EngineMode == mode::kPlay && e.core.ClickWaiting == 0) || e.core.EngineMode == mode::kBonus) {
    RestartStepTimer(e, e.script.StepPeriod);
  }
}

}  // namespace quillo
