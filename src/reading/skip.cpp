#include "reading/skip.h"

#include <optional>

#include "message/history.h"
#include "reading/read_marks.h"
#include "screens/click_wait.h"

namespace quillo {
namespace {

bool IsTitleMode(int32_t m) { return m >= mode::kMainMenu && m <= mode::kBonusSelect; }

// Why skipping cannot run now; null when it can.
const char* StopReason(const Engine& e) {
  int32_t m = e.core.EngineMode == mode::kPopup ? e.core.SavedMode : e.core.EngineMode;
  if (IsTitleMode(m)) return "title";
  if (m == mode::kNameInput) return "name input";
  if (e.choice.MenuCount != 0 || m == mode::kListMenu) return "choice";
  if (e.core.MessageBoxes != e.reading.boxesSeen) return "message box";
  return nullptr;
}

// Whether skipping passes the page whose wait begins or stands.
bool Passes(const Engine& e) {
  if (e.settings.player.skip_unread) return true;
  std::optional<uint64_t> mark = StandingPageMark(e);
  return mark && IsRead(e, *mark);
}

void Set(Engine& e, bool on, std::string_view why) {
  ReadingState& r = e.reading;
  r.skipping = on;
  r.boxesSeen = e.core.MessageBoxes;
  if (on) SetAutoAdvance(e, false);
  e.platform.ShowSkipMark(on);
  e.platform.Note("Skip", {Bool("on", on), Utf8("why", why)});
}

void Start(Engine& e, std::string_view why) {
  ReadingState& r = e.reading;
  if (r.skipping) return;
  r.boxesSeen = e.core.MessageBoxes;
  if (const char* reason = StopReason(e)) {
    e.platform.Note("Skip", {Bool("on", false), Utf8("why", reason)});
    return;
  }
  // A page that waits now: skipping passes it at once, or stops there.
  bool waits = e.core.ClickWaiting != 0 && e.core.EngineMode != mode::kPopup;
  if (waits && !Passes(e)) {
    e.platform.Note("Skip", {Bool("on", false), Utf8("why", "unread page")});
    return;
  }
  Set(e, true, why);
  if (waits) {
    EndClickWait(e, true);
    RemovePageAfterClick(e);
  }
}

}  // namespace

void ToggleSkip(Engine& e) {
  if (e.reading.skipping)
    StopSkip(e, "tab");
  else
    Start(e, "tab");
}

void HoldSkip(Engine& e, bool down) {
  if (down == e.reading.held) return;
  e.reading.held = down;
  if (down)
    Start(e, "trigger");
  else
    StopSkip(e, "trigger released");
}

void StopSkip(Engine& e, std::string_view why) {
  if (e.reading.skipping) Set(e, false, why);
}

bool SkipPassesWait(Engine& e) {
  std::optional<uint64_t> mark = StandingPageMark(e);
  SetStandingPageReadBefore(e, mark && ReadBeforeThisRun(e, *mark));
  ReadingState& r = e.reading;
  if (!r.skipping) {
    // While the trigger is held, skipping goes on at the next page it
    // passes, after a choice or an unread page has waited for the player.
    if (!r.held || StopReason(e) || !Passes(e)) return false;
    Set(e, true, "trigger");
    return true;
  }
  if (Passes(e)) return true;
  StopSkip(e, "unread page");
  return false;
}

void ReadingWatch(Engine& e) {
  if (e.reading.skipping) {
    if (const char* reason = StopReason(e)) StopSkip(e, reason);
  }
  if (IsTitleMode(e.core.EngineMode)) WriteReadMarks(e);
}

}  // namespace quillo
