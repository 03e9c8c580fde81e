#include "shell/input.h"

#include <cstring>
#include <optional>

#include "core/menu_bar.h"
#include "message/history.h"
#include "message/text_display.h"
#include "reader/step_timer.h"
#include "reading/skip.h"
#include "resources/menu.h"
#include "rollback/rollback.h"
#include "save/quick_save.h"
#include "save/save_slots.h"
#include "screens/choice_menu.h"
#include "screens/click_wait.h"
#include "screens/focus.h"
#include "screens/name_input.h"
#include "screens/pointer.h"
#include "screens/title_menu.h"
#include "shell/debug_mode.h"
#include "shell/menus.h"
#include "shell/player_settings.h"

namespace quillo {
namespace {

bool IsTitleMode(int32_t m) { return m >= mode::kMainMenu && m <= mode::kBonusSelect; }

// Whether a click now takes a choice of the choice menu on screen.
bool TakesChoice(const Engine& e) {
  int32_t m = e.core.EngineMode;
  return !IsTitleMode(m) && m != mode::kNameInput && m != mode::kPopup && e.choice.MenuCount != 0 &&
         e.script.MenuHover != -1;
}

// A click that ends a click wait, removes the page or takes a menu choice.
void GeneralClick(Engine& e) {
  e.shell.EventBusy = 1;
  EndClickWait(e, true);
  if (e.choice.MenuCount == 0) {
    RemovePageAfterClick(e);
  } else if (e.script.MenuHover != -1) {
    ChoiceChoose(e);
  }
  e.shell.EventBusy = 0;
}

// The five letters typed last, lower case; a full word toggles debug mode.
void AddToKeyTrail(Engine& e, uint32_t key) {
  char c = static_cast<char>(key);
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  char* trail = e.shell.KeyTrail;
  std::memmove(trail, trail + 1, 4);
  trail[4] = c;
  trail[5] = '\0';
  if (std::strcmp(trail, kDebugWord) == 0) ToggleDebugMode(e);
}

// An arrow key or the d-pad on a screen with entries: the pointer goes to
// the next entry that way, and the entry lights as under the mouse. False
// where the screen has none, or the setting keeps the arrows' old step.
bool FocusByKey(Engine& e, uint32_t key) {
  std::optional<FocusDirection> d = DirectionOfKey(key);
  if (!d || !e.settings.player.arrow_focus) return false;
  // In the name input the keyboard's arrows keep their step, which reaches
  // a cell's every pixel; the d-pad goes from character to character.
  if (e.core.EngineMode == mode::kNameInput && !IsPadDirection(key)) return false;
  std::optional<Point> to = FocusStep(e, *d, e.platform.PointerPos());
  if (!to) return false;
  e.platform.SetPointerPos(to->x, to->y);
  OnMouseMove(e, PackPoint(to->x, to->y));
  return true;
}

}  // namespace

void OnMouseMove(Engine& e, uint32_t lparam) {
  if (e.shell.EventBusy) return;
  e.shell.EventBusy = 1;
  int x = LowWord(lparam), y = HighWord(lparam);
  if (e.choice.MenuCount != 0) ChoiceHover(e, x, y);
  if (IsTitleMode(e.core.EngineMode)) TitleHover(e, x, y);
  if (e.core.EngineMode == mode::kNameInput) NameInputHover(e, x, y);
  if (e.cursor.CursorShown) MoveProgramPointer(e, x, y);
  e.shell.EventBusy = 0;
}

void OnLeftButtonDown(Engine& e, uint32_t wparam, uint32_t lparam) {
  // Any click, key or menu ends auto-advance, but the click that takes a
  // choice: the pages after the choice go on by themselves.
  if (!TakesChoice(e)) SetAutoAdvance(e, false);
  int32_t m = e.core.EngineMode;
  if (IsTitleMode(m)) {
    if (std::optional<int> slot = TitleScreenEvent(e, kClickEvent, wparam, lparam)) LoadScreenSlot(e, *slot);
  } else if (m == mode::kNameInput) {
    NameInputEvent(e, kClickEvent, wparam, lparam);
  } else if (m == mode::kPopup) {
    // The pop-up menu was left without a choice: the click only restores the
    // mode. A choice menu that waits keeps the script stopped until its
    // choice, and the title's top screen keeps it stopped too: the script
    // must not run on past its MainMenu while the screen is up.
    e.core.EngineMode = e.core.SavedMode;
    if (e.choice.MenuCount == 0) {
      if ((e.settings.MsgWait == 0 || e.core.ClickWaiting == 0) && e.core.EngineMode != mode::kMainMenu) {
        RestartStepTimer(e, e.script.StepPeriod);
      }
      if (e.core.EngineMode == mode::kBonus) RestartStepTimer(e, e.script.StepPeriod);
    }
  } else if (TextRevealRunning(e)) {
    // A click while the text speed shows a page shows the rest of it at once.
    FinishTextReveal(e);
    e.platform.Note("TextReveal", {Utf8("ended", "click")});
  } else {
    GeneralClick(e);
  }
}

bool OnRightButtonDown(Engine& e, uint32_t, uint32_t lparam) {
  SetAutoAdvance(e, false);
  if (e.core.CtrlSkip) return false;
  int32_t m = e.core.EngineMode;
  if (m == mode::kPlay || m == mode::kListMenu || m == mode::kMainMenu || m == mode::kBonus || m == mode::kPopup) {
    if (m != mode::kPopup) e.core.SavedMode = m;
    StopStepTimer(e);
    e.core.EngineMode = mode::kPopup;
    PopupMenu(e, SignedLowWord(lparam), SignedHighWord(lparam));
  }
  return true;
}

void OnRightButtonUp(Engine& e, uint32_t wparam, uint32_t lparam) {
  int32_t m = e.core.EngineMode;
  if (IsTitleMode(m))
    TitleScreenEvent(e, kBackEvent, wparam, lparam);
  else if (m == mode::kNameInput)
    NameInputEvent(e, kBackEvent, wparam, lparam);
}

void OnKeyDown(Engine& e, uint32_t key) {
  ShellState& s = e.shell;
  CoreState& c = e.core;
  // The d-pad steps from entry to entry; elsewhere the platform glides the
  // pointer with it, as it always did.
  if (IsPadDirection(key)) {
    FocusByKey(e, key);
    return;
  }
  // Any key ends auto-advance but those that control it: F3 and the game
  // controller's Y switch it, F1 shows it in the settings panel, and Enter
  // taking a choice keeps it on (as the click does).
  if (key == vk::kGamepadY || key == vk::kF3)
    SetAutoAdvance(e, c.AutoAdvance == 0);
  else if (key != vk::kF1 && !(key == vk::kReturn && TakesChoice(e)))
    SetAutoAdvance(e, false);
  if (c.AutoAdvance) StopSkip(e, "auto-advance");
  if (FocusByKey(e, key)) {
    s.CursorStep = 16;
    return;
  }
  Point p = e.platform.PointerPos();
  switch (key) {
    case vk::kReturn: OnLeftButtonDown(e, 0, PackPoint(p.x, p.y)); return;
    case vk::kEscape: OnRightButtonDown(e, 0, PackPoint(p.x, p.y)); return;
    case vk::kBack:
      if (c.EngineMode == mode::kNameInput) NameInputDeleteLast(e);
      break;
    case vk::kControl:
      c.CtrlSkip = c.EngineMode == mode::kPlay ? 1 : 0;
      // Our own: a page that already waits goes too, as a click ends it.
      if (c.CtrlSkip && c.ClickWaiting && e.choice.MenuCount == 0) GeneralClick(e);
      break;
    case vk::kTab: ToggleSkip(e); break;
    case vk::kGamepadLeftTrigger: HoldSkip(e, true); break;
    case vk::kSpace:
      // A page Space has hidden has TextFlg 0 and still waits for its click:
      // the second Space brings it back.
      if (c.CtrlSkip == 0 && e.settings.MsgWait != 0 && c.EngineMode == mode::kPlay &&
          (e.text.TextFlg != 0 || PageHiddenBySpace(e))) {
        ToggleWindowShown(e);
      }
      break;
    case vk::kLeft:
    case vk::kNumpad0 + 4: p.x -= s.CursorStep; break;
    case vk::kUp:
    case vk::kNumpad0 + 8: p.y -= s.CursorStep; break;
    case vk::kRight:
    case vk::kNumpad0 + 6: p.x += s.CursorStep; break;
    case vk::kDown:
    case vk::kNumpad0 + 2: p.y += s.CursorStep; break;
    case 'V':
      ToggleSelfVoicing(e);
      AddToKeyTrail(e, key);  // it counts toward the typed letters as every letter does
      break;
    default:
      if (key >= 0x20 && key <= 0x7E) AddToKeyTrail(e, key);
      break;
  }
  // Every key but Enter and Esc puts the pointer where it now stands; a held
  // key's repeats then move it twice as far.
  e.platform.SetPointerPos(p.x, p.y);
  s.CursorStep = 16;
  // F1 (which has counted toward the typed letters above, as every key did)
  // opens the settings panel; F2 the save and load screen, F5 and F9 save
  // and load the quick slot.
  if (key == vk::kF1) OpenSettingsPanel(e);
  if (key == vk::kF2 && c.EngineMode != mode::kPopup) MenuCommand(e, cmd::kSlotScreen);
  if (key == vk::kF5 && c.EngineMode != mode::kPopup) QuickSave(e);
  if (key == vk::kF9 && c.EngineMode != mode::kPopup) QuickLoad(e);
  // PageUp (counted as "!" above) and the controller's View button go back
  // a wait, PageDown (counted as '"') forward again.
  if (key == vk::kPrior || key == vk::kGamepadView) GoBack(e);
  if (key == vk::kNext) GoForward(e);
}

void OnMouseWheel(Engine& e, int32_t notches, uint32_t) {
  // The wheel up shows the text history; the old program read no wheel.
  if (notches <= 0 || e.history.pages.empty()) return;
  // Nothing of the script runs while it is open, as while a message box is.
  uint8_t busy = e.shell.EventBusy;
  e.shell.EventBusy = 1;
  std::optional<size_t> chosen =
      e.platform.ShowHistory(PagesWithReturnMarks(e), HistoryFont(e.settings.player.large_history));
  e.shell.EventBusy = busy;
  if (chosen) ReturnToHistoryPage(e, *chosen);
}

void OnKeyUp(Engine& e, uint32_t key) {
  if (IsPadDirection(key)) return;
  if (key == vk::kControl) e.core.CtrlSkip = 0;
  if (key == vk::kGamepadLeftTrigger) HoldSkip(e, false);
  if (key == vk::kEscape) {
    Point p = e.platform.PointerPos();
    OnRightButtonUp(e, 0, PackPoint(p.x, p.y));
  }
  e.shell.CursorStep = 8;
}

}  // namespace quillo
