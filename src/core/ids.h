#pragma once
// Every timer id and EngineMode value by name. The timer table
// (shell/timers.cpp) says what each tick does.

#include <cstdint>

namespace quillo {

namespace timer {
constexpr uint32_t kStep = 1;            // ActiveTimer: one script line per tick
constexpr uint32_t kClickIndicator = 2;  // the click-wait indicator's next frame
constexpr uint32_t kReveal = 5;          // the line reveal, in the step timer's place
constexpr uint32_t kBlink0 = 6;          // Mepati[0].Timer
constexpr uint32_t kMouth = 7;           // KutipakuTimer
constexpr uint32_t kTalk = 8;            // OshaberiTimer: the talk time
constexpr uint32_t kAnim = 9;            // LA_Timer
constexpr uint32_t kPointer = 10;        // MouseTimer: the pointer's animation
constexpr uint32_t kBlink1 = 11;         // Mepati[1].Timer
constexpr uint32_t kScroll = 12;         // SCROLLTIMER: the staff roll
constexpr uint32_t kAutoAdvance = 13;    // our own: auto-advance waits out the voice and the reading time
constexpr uint32_t kTextReveal = 14;     // our own: the text speed shows a page's next character
}  // namespace timer

// EngineMode values.
namespace mode {
constexpr int32_t kLogo = 0;
constexpr int32_t kMainMenu = 1;
constexpr int32_t kStartSelect = 2;
constexpr int32_t kLoadSelect = 3;
constexpr int32_t kBonusSelect = 4;
constexpr int32_t kPlay = 5;
constexpr int32_t kListMenu = 6;
constexpr int32_t kPopup = 7;
constexpr int32_t kBonus = 12;
constexpr int32_t kNameInput = 13;
}  // namespace mode

}  // namespace quillo
