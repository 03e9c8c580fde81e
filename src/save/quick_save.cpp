#include "save/quick_save.h"

#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "core/menu_bar.h"
#include "reader/step_timer.h"
#include "resources/texts.h"
#include "save/save_slots.h"
#include "save/slot_store.h"

namespace quillo {
namespace {

bool IsTitleMode(int32_t m) { return m >= mode::kMainMenu && m <= mode::kBonusSelect; }

// Whether loading `slot` would lose more than the page that stands: a game
// plays, and the slot holds another place than this page's.
bool LosesMoreThanThePage(const Engine& e, const SaveSummary& slot) {
  int32_t m = e.core.EngineMode == mode::kPopup ? e.core.SavedMode : e.core.EngineMode;
  if (IsTitleMode(m) || m == mode::kLogo) return false;  // no game to lose
  return slot.ScenarioNo != e.core.ScenarioNo || slot.ResumeOffset != e.script.ResumeOffset ||
         slot.script != FieldText(e.script.CurrentScript);
}

}  // namespace

void GoOnAfterLoad(Engine& e, int32_t mode_before) {
  if (IsTitleMode(mode_before)) EnableSaveItems(e, false);
  if (e.core.EngineMode == mode::kPlay && e.core.ClickWaiting == 0 && e.choice.MenuCount == 0) {
    StartStepTimer(e, e.script.StepPeriod);
  }
}

void QuickSave(Engine& e) {
  if (SaveRefusalText why = SaveRefusal(e); why.text) {
    // The save's own refusals come as they always did, in a message box.
    if (why.old_box) ShowMessage(e, why.text, texts::kTitle, mb::kOk);
    Refused(e, "QuickSave", why.old_box ? "the save refuses it here" : "the menus gray saving here");
    e.platform.ShowNotice(why.text);
    return;
  }
  if (SaveIntoSlot(e, kQuickSlot)) e.platform.ShowNotice(texts::kNoticeSaved);
}

void QuickLoad(Engine& e) {
  if (!LoadAllowed(e)) {
    Refused(e, "QuickLoad", "loading is refused here");
    return;
  }
  std::string name = FilesOfSlot(e, kQuickSlot).game;
  std::vector<uint8_t> bytes;
  if (!e.platform.ReadFileStart(name, "rb", kSaveFileSize + 1, bytes)) {
    e.platform.ShowNotice(texts::kNoQuickSave);
    return;
  }
  std::optional<SaveSummary> summary = SummarizeSave(bytes);
  bool ask = summary && LosesMoreThanThePage(e, *summary);
  int32_t mode_before = e.core.EngineMode;
  if (LoadSaveBytes(e, bytes, texts::kQuickSlotLabel, ask)) GoOnAfterLoad(e, mode_before);
}

}  // namespace quillo
