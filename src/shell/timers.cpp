#include "shell/timers.h"

#include "anim/blink.h"
#include "anim/lipsync.h"
#include "anim/sprite.h"
#include "graphics/reveal.h"
#include "message/text_display.h"
#include "reader/dispatcher.h"
#include "screens/click_wait.h"
#include "screens/pointer.h"
#include "screens/staff_roll.h"

namespace quillo {
namespace {

// A blink frame, then the pointer on top of it.
void Blink(Engine& e, int eye) {
  BlinkTick(e, eye);
  if (e.cursor.CursorShown) RedrawProgramPointer(e);
}
void Blink0(Engine& e) { Blink(e, 0); }
void Blink1(Engine& e) { Blink(e, 1); }

// The text speed's next cell; once the page is whole, auto-advance counts
// its reading time from then.
void RevealText(Engine& e) {
  if (TextRevealTick(e)) ArmAutoAdvance(e);
}

// In id order. Timer 5 stands in timer 1's place during a line reveal.
constexpr TimerRow kTimers[] = {
    {timer::kStep, "ActiveTimer", Step},
    {timer::kClickIndicator, "ClickIndicator", ClickIndicatorStep},
    {timer::kReveal, "ActiveTimer (reveal)", RevealStep},
    {timer::kBlink0, "Mepati[0].Timer", Blink0},
    {timer::kMouth, "KutipakuTimer", DrawMouthFrame},
    {timer::kTalk, "OshaberiTimer", TalkTimeTick},
    {timer::kAnim, "LA_Timer", DrawAnimFrame},
    {timer::kPointer, "MouseTimer", PointerTimerStep},
    {timer::kBlink1, "Mepati[1].Timer", Blink1},
    {timer::kScroll, "SCROLLTIMER", StaffRollStep},
    {timer::kAutoAdvance, "AutoAdvance", AutoAdvanceTick},
    {timer::kTextReveal, "TextReveal", RevealText},
};

}  // namespace

std::span<const TimerRow> TimerTable() { return kTimers; }

void RunTimer(Engine& e, uint32_t id) {
  for (const TimerRow& row : kTimers) {
    if (row.id == id) {
      row.tick(e);
      return;
    }
  }
}

}  // namespace quillo
