#include "shell/menus.h"

#include <initializer_list>
#include <string>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "core/menu_bar.h"
#include "core/voicing.h"
#include "message/text_display.h"
#include "reader/step_timer.h"
#include "resources/menu.h"
#include "resources/texts.h"
#include "save/save_slots.h"
#include "save/slot_screen.h"
#include "screens/click_wait.h"
#include "sound/music.h"

namespace quillo {
namespace {

// A menu item as the menu bar names it: its submenu's text, then its own.
std::string MenuItemName(uint32_t id) {
  static const std::vector<MenuItem> kBar = MenuBar101();
  for (const MenuItem& top : kBar) {
    if (top.id == id) return top.text;
    for (const MenuItem& item : top.items) {
      if (item.id == id) return top.text + "\n" + item.text;
    }
  }
  return {};
}

void RestoreMode(Engine& e) {
  if (e.core.EngineMode == mode::kPopup) e.core.EngineMode = e.core.SavedMode;
}

void CheckPair(Engine& e, uint32_t on, uint32_t off) {
  CheckMenuBarItem(e, on, true);
  CheckMenuBarItem(e, off, false);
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

// The save and load screen, again after a deletion, until the player
// leaves it or something is saved or loaded.
void OpenSlotScreen(Engine& e) {
  for (;;) {
    SlotOffer offer = OfferSlots(e);
    // Nothing of the script runs while it is open, as while a message box is.
    uint8_t busy = e.shell.EventBusy;
    e.shell.EventBusy = 1;
    SlotChoice choice = e.platform.SlotScreen(offer.slots, offer.can_save, offer.can_load);
    e.shell.EventBusy = busy;
    if (!e.platform.WindowAlive() || !CarryOutSlotChoice(e, choice, offer)) return;
  }
}

}  // namespace

void FillPopupTable(const Engine& e, PopupEntry (&table)[kPopupEntries]) {
  struct Texts {
    uint16_t count;
    std::initializer_list<const char*> texts;
  };
  const Texts kEntries[kPopupEntries] = {
      {4, {texts::kMenuSave, texts::kMenuLoad, texts::kMenuMusic, texts::kMenuMessageWait, texts::kMenuExit}},
      {5, {texts::kMenuSave1, texts::kMenuSave2, texts::kMenuSave3, texts::kMenuSave4, texts::kMenuSave5}},
      {5, {texts::kMenuLoad1, texts::kMenuLoad2, texts::kMenuLoad3, texts::kMenuLoad4, texts::kMenuLoad5}},
      {2, {texts::kMenuOn, texts::kMenuOff}},
      {2, {texts::kMenuWaitOn, texts::kMenuWaitOff}},
  };
  for (int i = 0; i < kPopupEntries; ++i) {
    PopupEntry& entry = table[i];
    entry = PopupEntry{};
    entry.count = kEntries[i].count;
    int n = 0;
    for (const char* text : kEntries[i].texts) CopyField(entry.texts[n++], text);
  }
  table[3].checks[e.settings.MusicOn != 0 ? 0 : 1] = 1;
  table[4].checks[e.settings.MsgWait != 0 ? 0 : 1] = 1;
}

std::vector<MenuItem> PopupMenuItems(const Engine& e, const PopupEntry (&table)[kPopupEntries]) {
  int32_t saved = e.core.SavedMode;
  // In a playing scenario a game can be saved only while the script waits for a click.
  bool save_gray = saved == mode::kMainMenu || saved == mode::kBonus || e.choice.MenuCount != 0 ||
                   (saved == mode::kPlay && e.core.ClickWaiting == 0);
  bool load_gray = saved == mode::kBonus;
  std::vector<MenuItem> items;
  uint32_t id = cmd::kSave1;  // counted up across the four submenus
  for (int sub = 1; sub < kPopupEntries; ++sub) {
    const PopupEntry& entry = table[sub];
    bool gray = (sub == 1 && save_gray) || (sub == 2 && load_gray);
    MenuItem submenu{0, std::string(FieldText(table[0].texts[sub - 1])), {}, false, false};
    for (int i = 0; i < entry.count && i < kPopupTexts; ++i) {
      // A grayed item never shows its check mark.
      submenu.items.push_back(
          MenuItem{id++, std::string(FieldText(entry.texts[i])), {}, gray, !gray && entry.checks[i] != 0});
    }
    items.push_back(std::move(submenu));
  }
  items.push_back(MenuItem{cmd::kExit, std::string(FieldText(table[0].texts[4])), {}, false, false});
  return items;
}

std::vector<MenuItem> PopupMenuItems(const Engine& e) {
  PopupEntry table[kPopupEntries];
  FillPopupTable(e, table);
  return PopupMenuItems(e, table);
}

void PopupMenu(Engine& e, int x, int y) {
  FillPopupTable(e, e.shell.PopupTable);
  std::vector<MenuItem> items = PopupMenuItems(e, e.shell.PopupTable);
  // Our own, after the old items: the save and load screen, where either is allowed.
  items.push_back(MenuItem{cmd::kSlotScreen, texts::kMenuSlotScreen, {}, e.core.SavedMode == mode::kBonus, false});
  e.platform.TrackPopupMenu(items, x, y);
}

namespace {

// "終了"'s question; the window closes on Yes.
bool AskToExit(Engine& e) {
  bool yes = ShowMessage(e, texts::kExitQuestion, texts::kTitle, mb::kYesNo) == mb::kIdYes;
  if (yes) e.platform.PostClose();
  return yes;
}

}  // namespace

void MenuCommand(Engine& e, uint32_t id) {
  e.core.CtrlSkip = 0;
  SetAutoAdvance(e, false);  // any menu ends auto-advance
  Say(e, MenuItemName(id));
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
  } else if (id == cmd::kSlotScreen || id == cmd::kSlotScreenFromLoad) {
    OpenSlotScreen(e);
    RestoreMode(e);
  } else if (id == cmd::kExit) {
    bool yes = AskToExit(e);
    RestoreMode(e);
    if (yes) return;
  } else {
    return;
  }
  // A choice menu that waits keeps the script stopped until its choice.
  if (e.choice.MenuCount != 0) return;
  if ((e.core.EngineMode == mode::kPlay && e.core.ClickWaiting == 0) || e.core.EngineMode == mode::kBonus) {
    RestartStepTimer(e, e.script.StepPeriod);
  }
}

bool CloseButtonAsks(const Engine& e) {
  int32_t m = e.core.EngineMode == mode::kPopup ? e.core.SavedMode : e.core.EngineMode;
  return e.settings.player.ask_on_close && (m == mode::kPlay || m == mode::kListMenu || m == mode::kBonus);
}

void CloseButton(Engine& e) {
  bool asks = CloseButtonAsks(e);
  e.platform.Note("CloseButton", {Bool("asks", asks)});
  if (!asks) {
    e.platform.PostClose();
    return;
  }
  AskToExit(e);
}

}  // namespace quillo
