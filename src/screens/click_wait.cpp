#include "screens/click_wait.h"

#include <algorithm>

#include "anim/lipsync.h"
#include "core/menu_bar.h"
#include "message/history.h"
#include "message/text_display.h"
#include "reader/dispatcher.h"
#include "reader/step_timer.h"
#include "screens/pointer.h"
#include "sound/wave.h"

namespace quillo {
namespace {

void StopAutoAdvanceTimer(Engine& e) {
  if (e.autoAdvance.timer != 0) e.platform.KillTimer(timer::kAutoAdvance);
  e.autoAdvance.timer = 0;
}

// The bytes of text of the page in the window (none when no page stands).
int64_t PageBytes(const Engine& e) {
  if (!e.history.standing || e.history.pages.empty()) return 0;
  int64_t n = 0;
  for (const std::string& line : e.history.pages.back().lines) n += static_cast<int64_t>(line.size());
  return n;
}

// Milliseconds until the wait may end: the reading time left, and the
// sound playing with a short pause after it.
int64_t TimeLeft(Engine& e) {
  int64_t left = static_cast<int32_t>(e.autoAdvance.readyAt - e.platform.TickCount());
  if (std::optional<uint32_t> sound = e.platform.WaveRemaining()) {
    left = std::max<int64_t>(left, int64_t{*sound} + kAfterVoiceMillis);
  }
  return left;
}

void Schedule(Engine& e, int64_t ms) {
  uint32_t period = static_cast<uint32_t>(std::clamp<int64_t>(ms, 1, INT32_MAX));
  bool ok = e.platform.SetTimer(timer::kAutoAdvance, period);
  e.autoAdvance.timer = ok ? static_cast<int32_t>(timer::kAutoAdvance) : 0;
}

// A wait auto-advance may end: a click wait with no choice on screen,
// outside the pop-up menu, its page wholly shown (the reading time counts
// from then).
bool MayEnd(const Engine& e) {
  return e.core.AutoAdvance && e.core.ClickWaiting && e.choice.MenuCount == 0 && e.core.EngineMode != mode::kPopup &&
         !TextRevealRunning(e);
}

}  // namespace

void EndClickWait(Engine& e, bool resume) {
  if (!e.core.ClickWaiting) return;
  if (e.script.commands && e.script.commands->click_wait_ends) e.script.commands->click_wait_ends(e);
  e.core.ClickWaiting = 0;
  StopAutoAdvanceTimer(e);
  HistoryPageGoes(e);
  StopClickIndicator(e);
  StopStepTimer(e);
  if (resume) RestartStepTimer(e, e.script.StepPeriod);
  StopTalking(e);
  StopPageVoice(e);
}

void RemovePageAfterClick(Engine& e) {
  if (e.text.TextFlg == 1 && e.settings.MsgWait != 0) {
    EnableSaveItems(e, false);
    ClearText(e);
  }
}

void SetAutoAdvance(Engine& e, bool on) {
  if ((e.core.AutoAdvance != 0) == on) return;
  e.core.AutoAdvance = on ? 1 : 0;
  e.platform.ShowAutoAdvanceMark(on);
  if (on) {
    ArmAutoAdvance(e);
  } else {
    StopAutoAdvanceTimer(e);
  }
}

void ArmAutoAdvance(Engine& e) {
  if (!MayEnd(e)) return;
  int speed = std::clamp(e.settings.player.auto_speed, kMinAutoSpeed, kMaxAutoSpeed);
  e.autoAdvance.readyAt = e.platform.TickCount() + ReadingMillis(PageBytes(e), speed);
  Schedule(e, TimeLeft(e));
}

void AutoAdvanceTick(Engine& e) {
  if (!MayEnd(e)) {
    StopAutoAdvanceTimer(e);
    return;
  }
  if (int64_t left = TimeLeft(e); left > 0) {
    Schedule(e, left);
    return;
  }
  e.platform.Note("AutoAdvance", {Utf8("ended", "click wait")});
  // As the click that ends the wait does.
  EndClickWait(e, true);
  RemovePageAfterClick(e);
}

void KillAutoAdvanceTimerAtShutdown(Engine& e) { StopAutoAdvanceTimer(e); }

}  // namespace quillo
