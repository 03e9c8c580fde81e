#pragma once
// The headless backend: no window, no sound device, and a virtual clock that
// moves only when the runner (or a test) moves it. Modal dialogs take their
// answers from a queue and stay open for as long as the answer says, while
// paint and timer messages go on.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/backend.h"
#include "platform/history_view.h"

namespace quillo {

class HeadlessPlatform final : public Backend {
 public:
  HeadlessPlatform(FileStore& files, Trace& trace);

  // ---- Driving the run (the runner and tests)
  // Creates the window with no menu bar (the way most tests want it).
  void Create(WindowProcFn proc);
  // Queues an input message (a click, a key, a focus change).
  void PostInput(const Message& m) { Backend::PostInput(m); }
  // Delivers everything due at the current time and returns when nothing is.
  void Pump();
  // Moves the clock `ms` forward, delivering every message at its time.
  void Advance(uint64_t ms);
  // Moves the clock to the next timer tick, if one falls due at or before
  // `until`, and delivers it; false (clock unchanged) when none does.
  bool AdvanceToNextTick(uint64_t until);
  // Virtual time taken by work inside a handler (a transition step, a sound
  // played through). Ticks that fall due meanwhile leave one pending tick.
  // The clock stops at the time limit: whatever runs then takes no more time.
  void Spend(uint64_t ms);
  // An answer queued as this leaves the next message box open to the keys
  // the runner's next actions press (SetModalInput).
  static constexpr int kAnswerByKeys = 0;
  // The answer for the next message box, held open `hold_ms` virtual ms.
  void QueueAnswer(int answer, uint64_t hold_ms = 0) { answers_.push_back(Held<int>{answer, hold_ms}); }
  // The choice for the next pop-up menu (none: closed without a choice).
  void QueueChoice(std::optional<uint32_t> id, uint64_t hold_ms = 0) {
    choices_.push_back(Held<std::optional<uint32_t>>{id, hold_ms});
  }
  // The settings the next settings panel closes with (none queued: it closes as it opened).
  void QueueSettings(const PlayerSettings& s) { settings_.push_back(s); }
  // What the next save and load screen does (none queued: it closes as it opened).
  void QueueSlotChoice(const SlotChoice& c) { slot_choices_.push_back(c); }
  // Where a modal view (the text history) takes its input from once none is
  // queued: the runner's next action; false when it has none left, and the
  // view then closes by itself.
  void SetModalInput(std::function<bool()> next) { modal_input_ = std::move(next); }
  // The music that plays reaches its end.
  void MusicReachedEnd();
  // A click on a menu bar item: its command arrives as the menu bar delivers
  // it. A grayed item, or a window without a menu bar, delivers nothing
  // (false).
  bool ChooseMenuBarItem(uint32_t id);
  // A click on the window's close button: it asks first where the engine
  // wants that (SetCloseButtonAsks), else it is a close request.
  void PressCloseButton() { CloseButtonPressed(modal_depth_ > 0); }
  // Never deliver anything after this virtual time, nor move the clock past
  // it (the end of the run).
  void SetTimeLimit(uint64_t t) { limit_ = t; }
  // Calendar time at virtual time 0.
  void SetEpoch(int64_t seconds) { epoch_ = seconds; }
  void SetDisplay(const DisplayMetrics& d) { display_ = d; }

  // The picture the window shows: its surface, with the text history over
  // it while that is open (as the window draws it).
  const Surface& ShownSurface();

  uint64_t now() const { return now_; }
  int modal_depth() const { return modal_depth_; }
  int presents() const { return presents_; }

  // ---- Platform
  DisplayMetrics Display() override { return display_; }
  int MessageBox(std::string_view text, std::string_view caption, uint32_t style) override;
  void TrackPopupMenu(const std::vector<MenuItem>& items, int x, int y) override;
  uint32_t TickCount() override { return static_cast<uint32_t>(now_); }
  int64_t CalendarSeconds() override { return epoch_ + static_cast<int64_t>(now_ / 1000); }
  CalendarTime LocalTime() override;
  void Present() override { ++presents_; }
  void PresentAndPace(uint32_t micros) override;
  bool PlayWave(std::string_view name, uint32_t flags) override;
  void StopWave() override;
  std::optional<uint32_t> WaveRemaining() override;
  std::optional<size_t> ShowHistory(const std::vector<HistoryPage>& pages, const FontSpec& font) override;
  void SettingsPanel(PlayerSettings& settings) override;
  SlotChoice SlotScreen(const std::vector<SlotListing>& slots, bool can_save, bool can_load) override;
  // Every transition step costs this many virtual ms instead of its paced time.
  void SetStepCost(std::optional<uint64_t> ms) { step_cost_ = ms; }
  int steps() const { return steps_; }

 protected:
  uint64_t Now() const override { return now_; }

 private:
  template <typename T>
  struct Held {
    T value;
    uint64_t hold;
  };
  void ModalLoop(uint64_t until);
  int AnswerByKeys(std::string_view text, std::string_view caption, uint32_t style);

  std::deque<Held<int>> answers_;
  std::deque<Held<std::optional<uint32_t>>> choices_;
  std::deque<PlayerSettings> settings_;
  std::deque<SlotChoice> slot_choices_;
  std::function<bool()> modal_input_;
  std::optional<uint64_t> wave_end_;       // when the wave sound playing on ends
  DisplayMetrics display_{1024 - 23, 23};  // a 1024-line screen with a 23-pixel caption
  uint64_t now_ = 0;
  int64_t epoch_ = 978307200;  // 2001-01-01 00:00:00 UTC
  int presents_ = 0;
  int steps_ = 0;
  std::optional<uint64_t> step_cost_;
  uint64_t pace_micros_ = 0;  // paced time below a whole virtual millisecond
  // The text history while it is open, its font, and the picture it gives.
  const HistoryView* history_ = nullptr;
  int history_font_ = 0;
  int history_font_height_ = 0;  // the height history_font_ was made with
  Surface shown_;
};

// Calendar fields of a time in seconds since 1970, in UTC.
CalendarTime CalendarFromSeconds(int64_t seconds);

}  // namespace quillo
