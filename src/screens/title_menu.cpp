/*
 * Runs the title screens as a small state machine on EngineMode: the mode picks the button table a
 * point is tested against and what a hit does. TitleScreenEvent takes clicks and back, and the
 * enter and click functions set the mode, free slot 10 and load the next picture into it. Start
 * and bonus buttons go through kButtonScenario to a scenario number and on to OpenScenarioScript,
 * while a load button is only returned as a slot. TitleHover and TitleButtons use the same tables,
 * so speech, focus and clicks agree on the rectangles.
 */
#include "screens/title_menu.h"

#include <string>

#include "core/menu_bar.h"
#include "core/voicing.h"
#include "graphics/draw.h"
#include "graphics/picture_commands.h"
#include "graphics/picture_load.h"
#include "graphics/start_stop.h"
#include "platform/message.h"
#include "reader/labels.h"
#include "reader/step_timer.h"
#include "resources/texts.h"

namespace quillo {
namespace {

constexpr int kScreenSlot = 10;  // the title screens' picture slot

// A button: x and y ranges, edges included.
struct Button {
  // Both edges count as inside: 187 to 452 is 266 pixels wide.
  int left, right, top, bottom;
  bool Hit(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The index is also the case number in TopClick and the place in TitleHover's kTop, so the three
// must keep one order.
constexpr Button kTopButtons[] = {
    {187, 452, 99, 156}, {187, 452, 216, 273}, {187, 452, 323, 380}};  // start, load, bonus
// Shared by two screens: on the start screen the index goes through kButtonScenario, on the load
// screen it is the slot itself.
constexpr Button kListButtons[] = {
    {163, 476, 51, 108}, {163, 476, 131, 188}, {163, 476, 212, 268}, {163, 476, 292, 348}, {163, 476, 376, 424}};
// Index 5 has no scenario, so code using this table must deal with it before looking in
// kButtonScenario.
constexpr Button kBonusButtons[] = {{163, 476, 19, 76},   {163, 476, 91, 148},  {163, 476, 168, 220},
                                    {163, 476, 240, 292}, {163, 476, 312, 364}, {163, 476, 384, 436}};  // the 6th: back

// The button (0 the top one) under the point, or -1.
template <size_t N>
int HitButton(const Button (&buttons)[N], int x, int y) {
  for (size_t i = 0; i < N; ++i) {
    if (buttons[i].Hit(x, y)) return static_cast<int>(i);
  }
  // The rectangles of a table do not overlap, so the search order is free. A point in a gap, such
  // as (300, 200) on the top screen, ends here.
  return -1;
}

// The picture into slot 10, its colours the game palette, copied whole to
// the back buffer; then a repaint of the whole window.
void ShowScreen(Engine& e, const char* file) {
  LoadPictureFile(e, kScreenSlot, file, 1);
  const Surface& s = e.graphics.hbmpBak[kScreenSlot];
  // The last two arguments are the right and bottom edges, included in the copy, hence the size
  // less one.
  PutPicture(e, kScreenSlot, 0, 0, 0, 0, s.width - 1, s.height - 1);
  e.platform.Invalidate(nullptr);
}

void EnterTop(Engine& e) {
  // The script must not step on behind the menu; OpenScenarioScript starts the timer again.
  StopStepTimer(e);
  ShowScreen(e, kTopScreenPicture);
  e.core.EngineMode = mode::kMainMenu;
  EnableLoadItems(e, true);
}

void EnterBonus(Engine& e) {
  ShowScreen(e, kBonusScreenPicture);
  // The bonus picture is already in the back buffer, so its slot can be given to the locked
  // strips.
  FreePictureSlot(e, kScreenSlot);
  LoadPictureFile(e, kScreenSlot, kLockedButtonsPicture, 0);
  // A scenario not finished yet shows its button locked: a strip of mmenu2.bmp.
  for (int i = 0; i < kScenarioCount; ++i) {
    // The flag is looked up by scenario, the strip placed by button. For i = 1 the flag is
    // scenario 0's and the strip covers rows 96 to 144, inside the second button's 91 to 148.
    if (e.flag.EndFlags[kButtonScenario[i]] != 0) continue;
    PutPicture(e, kScreenSlot, 168, 24 + 72 * i, 168, 24 + 72 * i, 472, 72 + 72 * i);
  }
  EnableLoadItems(e, false);
  EnableSaveItems(e, false);
  e.platform.Invalidate(nullptr);
}

// Leaves a screen for the top screen.
void BackToTop(Engine& e) {
  // EnterTop loads into the same slot but does not free it, so this comes first.
  FreePictureSlot(e, kScreenSlot);
  EnterTop(e);
}

// The script of scenario s, opened at `label`.
void StartScript(Engine& e, int scenario, const char* label) { OpenScenarioScript(e, ScenarioScript(scenario), label); }

void TopClick(Engine& e, int x, int y) {
  switch (HitButton(kTopButtons, x, y)) {
    case 0:
      e.core.EngineMode = mode::kStartSelect;
      FreePictureSlot(e, kScreenSlot);
      ShowScreen(e, kStartScreenPicture);
      break;
    case 1:
      e.core.EngineMode = mode::kLoadSelect;
      FreePictureSlot(e, kScreenSlot);
      ShowScreen(e, kLoadScreenPicture);
      break;
    case 2:
      e.core.EngineMode = mode::kBonusSelect;
      FreePictureSlot(e, kScreenSlot);
      EnterBonus(e);
      break;
    default: return;
  }
  e.platform.Invalidate(nullptr);
}

// The mode stays 2 until the script's SetMode( PLAY ): a further click
// starts the selection again.
void StartClick(Engine& e, int x, int y) {
  int b = HitButton(kListButtons, x, y);
  if (b < 0) return;
  // The button's place is not the scenario number: the top button, b = 0, opens scenario 3.
  StartScript(e, kButtonScenario[b], kStartLabel);
  ForgetEarlierGame(e);
}

void BonusClick(Engine& e, int x, int y) {
  int b = HitButton(kBonusButtons, x, y);
  // Back is handled before the kButtonScenario lookup, which has entries for 0 to 4 only.
  if (b == 5) {
    BackToTop(e);
    return;
  }
  if (b < 0) return;
  int s = kButtonScenario[b];
  if (e.flag.EndFlags[s] == 0) return;  // locked
  StartScript(e, s, kBonusLabel);
  FillSeenScenes(e, s);
}

}  // namespace

std::string ScenarioScript(int scenario) {
  if (scenario < 0 || scenario >= kScenarioCount) return {};
  std::string folder = kScenarioFolders[scenario];
  // The last character of the folder entry is dropped, so an entry has to end in its separator: a
  // folder "ab\" would give "ab.plt".
  return folder.substr(0, folder.size() - 1) + ".plt";
}

// The label belongs to the new script, so the jump has to follow the switch. A failed switch
// closes the window, which is why that is tested before jumping.
void OpenScenarioScript(Engine& e, std::string_view script, std::string_view label) {
  RequestScript(e, script);
  StartStepTimer(e, e.script.StepPeriod);
  SwitchScript(e);
  if (!e.platform.WindowAlive()) return;  // the script could not be opened
  JumpToTag(e, label);
}

void ForgetEarlierGame(Engine& e) {
  // No picture of an earlier game is restored by a later load.
  ForgetSlotPictures(e);
  EnableSaveItems(e, false);
}

// Overwrites all of flags2. The scenario is used as an index unchecked, so the caller passes 0 to
// 4, as BonusClick does from kButtonScenario.
void FillSeenScenes(Engine& e, int scenario) {
  // The bonus script reads the scenes seen in flags2.
  for (int i = 0; i < kFlagCount; ++i) e.flag.flags2[i] = e.flag.LookFlags[scenario][i];
}

std::string_view ScenarioTitle(int32_t scenario) {
  // In order of scenario number, not of the buttons on screen.
  static constexpr const char* kTitles[kScenarioCount] = {texts::kScenarioTitle0, texts::kScenarioTitle1,
                                                          texts::kScenarioTitle2, texts::kScenarioTitle3,
                                                          texts::kScenarioTitle4};
  return scenario >= 0 && scenario < kScenarioCount ? kTitles[scenario] : std::string_view{};
}

void MainMenu(Engine& e, const ScanResult&) { EnterTop(e); }

// Finds the button with the tables the clicks use and hands SayFocus a number for it, -1 when none
// is hit. The number is mode * 8 + button, and with at most six buttons a screen no two screens
// share one: the start screen, mode 2, uses 16 to 20. A locked bonus button still speaks, with its
// own text.
void TitleHover(Engine& e, int x, int y) {
  static constexpr const char* kTop[] = {texts::kSayTitleStart, texts::kSayTitleLoad, texts::kSayTitleBonus};
  static constexpr const char* kLoad[] = {texts::kMenuLoad1, texts::kMenuLoad2, texts::kMenuLoad3, texts::kMenuLoad4,
                                          texts::kMenuLoad5};
  int32_t m = e.core.EngineMode;
  int b = -1;
  std::string_view text;
  if (m == mode::kMainMenu) {
    b = HitButton(kTopButtons, x, y);
    if (b >= 0) text = kTop[b];
  } else if (m == mode::kStartSelect || m == mode::kLoadSelect) {
    b = HitButton(kListButtons, x, y);
    if (b >= 0) text = m == mode::kLoadSelect ? kLoad[b] : ScenarioTitle(kButtonScenario[b]);
  } else if (m == mode::kBonusSelect) {
    b = HitButton(kBonusButtons, x, y);
    if (b == 5) text = texts::kSayBack;
    if (b >= 0 && b < 5)
      text = e.flag.EndFlags[kButtonScenario[b]] ? ScenarioTitle(kButtonScenario[b]) : texts::kSayBonusLocked;
  }
  // Each screen's buttons are items of their own.
  SayFocus(e, b < 0 ? -1 : m * 8 + b, text);
}

std::optional<int> TitleScreenEvent(Engine& e, uint32_t code, uint32_t, uint32_t lparam) {
  int32_t m = e.core.EngineMode;
  // The point is packed in one value: 0x00640100 gives x 256 and y 100, which hits the top
  // screen's start button.
  int x = LowWord(lparam), y = HighWord(lparam);
  if (code == kBackEvent) {
    if (m != mode::kMainMenu) BackToTop(e);
    return std::nullopt;
  }
  if (code != kClickEvent) return std::nullopt;
  switch (m) {
    case mode::kMainMenu: TopClick(e, x, y); break;
    case mode::kStartSelect: StartClick(e, x, y); break;
    case mode::kLoadSelect:
      // Nothing is changed here, neither mode nor picture; this is the only path that returns a
      // value.
      if (int b = HitButton(kListButtons, x, y); b >= 0) return b;
      break;
    case mode::kBonusSelect: BonusClick(e, x, y); break;
    default: break;
  }
  return std::nullopt;
}

std::vector<EntryBox> TitleButtons(const Engine& e) {
  std::vector<EntryBox> boxes;
  auto add = [&](const Button& b) { boxes.push_back(EntryBox{b.left, b.top, b.right, b.bottom}); };
  switch (e.core.EngineMode) {
    case mode::kMainMenu:
      for (const Button& b : kTopButtons) add(b);
      break;
    case mode::kStartSelect:
    case mode::kLoadSelect:
      for (const Button& b : kListButtons) add(b);
      break;
    case mode::kBonusSelect:
      for (int i = 0; i < kScenarioCount; ++i) {
        // Leaving out locked buttons shifts the places: with only scenarios 3 and 1 finished, the
        // boxes are buttons 0, 3 and back, so a place in the result is not a button index.
        if (e.flag.EndFlags[kButtonScenario[i]] != 0) add(kBonusButtons[i]);
      }
      add(kBonusButtons[5]);
      break;
    default: break;
  }
  return boxes;
}

}  // namespace quillo
