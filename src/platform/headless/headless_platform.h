#pragma once
// The headless backend: no window, no sound device, a virtual clock that
// moves only when the runner (or a test) moves it, and the message order of
// a single-threaded window:
//   1. queued input and posted messages, in arrival order;
//   2. then paint, when the update region is not empty;
//   3. then one timer tick, for the earliest due timer; repeat.
// A sent message runs at once inside the caller. Modal calls run a nested
// loop in which paint and timer messages are delivered and input waits.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>

#include "platform/file_store.h"
#include "platform/platform.h"
#include "platform/trace.h"

namespace quillo {

class HeadlessPlatform final : public Platform {
 public:
  HeadlessPlatform(FileStore& files, Trace& trace);

  // ---- Driving the run (the runner and tests)
  // Creates the window: the create message runs the engine's start-up, then
  // the window is shown: it gets the focus and its whole area is invalid.
  void Create(WindowProcFn proc);
  // Queues an input message (a click, a key, a focus change).
  void PostInput(const Message& m);
  // Delivers everything due at the current time and returns when nothing is.
  void Pump();
  // Moves the clock `ms` forward, delivering every message at its time.
  void Advance(uint64_t ms);
  // Moves the clock to the next timer tick, if one falls due at or before
  // `until`, and delivers it; false (clock unchanged) when none does.
  bool AdvanceToNextTick(uint64_t until);
  // Virtual time taken by work inside a handler (a transition step, a sound
  // played through). Ticks that fall due meanwhile leave one pending tick.
  void Spend(uint64_t ms) { now_ += ms; }
  // The answer for the next message box, held open `hold_ms` virtual ms.
  void QueueAnswer(int answer, uint64_t hold_ms = 0);
  // The choice for the next pop-up menu (none: closed without a choice).
  void QueueChoice(std::optional<uint32_t> id, uint64_t hold_ms = 0) { choices_.push_back(Choice{id, hold_ms}); }
  // Never deliver anything after this virtual time (the end of the run).
  void SetTimeLimit(uint64_t t) { limit_ = t; }
  // Calendar time at virtual time 0.
  void SetEpoch(int64_t seconds) { epoch_ = seconds; }

  uint64_t now() const { return now_; }
  bool quit() const { return quit_; }
  int quit_code() const { return quit_code_; }
  bool TimerRunning(uint32_t id) const { return timers_.count(id) != 0; }
  std::optional<uint64_t> NextTick() const;
  int modal_depth() const { return modal_depth_; }
  // The window surface and update region, as the engine left them.
  const Rect& update_region() const { return update_; }
  int presents() const { return presents_; }
  // True when messages kept coming without the clock moving (a handler that
  // invalidates or posts on every delivery); the loop then gave up.
  bool stuck() const { return stuck_; }

  // ---- Platform
  void PostClose() override;
  void SendClose() override;
  void PostQuit(int code) override;
  bool WindowAlive() const override { return alive_; }
  bool SetTimer(uint32_t id, uint32_t ms) override;
  bool KillTimer(uint32_t id) override;
  int MessageBox(std::string_view text, std::string_view caption, uint32_t style) override;
  uint32_t TickCount() override { return static_cast<uint32_t>(now_); }
  int64_t CalendarSeconds() override { return epoch_ + static_cast<int64_t>(now_ / 1000); }
  CalendarTime LocalTime() override;
  bool ReadFile(std::string_view name, std::string_view mode, std::vector<uint8_t>& out) override;
  bool ReplaceFile(std::string_view name, const void* data, size_t size) override;
  std::optional<uint64_t> FileSize(std::string_view name) override;
  Surface& WindowSurface() override { return surface_; }
  void Invalidate(const Rect* rect) override;
  void Present() override { ++presents_; }
  void Note(std::string_view call, NoteFields fields) override { trace_.Write(now_, call, fields); }

 private:
  struct Timer {
    uint64_t period = 10;
    uint64_t next = 0;  // the next expiry on the timer's grid
    bool pending = false;
    uint64_t due = 0;   // the expiry that made the pending tick
    uint64_t order = 0; // start order, to break ties
  };
  struct Answer {
    int answer;
    uint64_t hold;
  };
  struct Choice {
    std::optional<uint32_t> id;
    uint64_t hold;
  };

  void Dispatch(const Message& m);
  void DestroyWindow();
  // One round of delivery; false when nothing was due. `modal` leaves the
  // input queue alone.
  bool DeliverOne(bool modal);
  void PumpLoop(bool modal);
  void ModalLoop(uint64_t until);
  void Mature();

  FileStore& files_;
  Trace& trace_;
  WindowProcFn proc_;
  Surface surface_{kScreenWidth, kScreenHeight};
  std::deque<Message> queue_;
  std::deque<Answer> answers_;
  std::deque<Choice> choices_;
  std::map<uint32_t, Timer> timers_;
  Rect update_{};
  uint64_t now_ = 0;
  uint64_t limit_ = UINT64_MAX;
  uint64_t timer_order_ = 0;
  int64_t epoch_ = 978307200;  // 2001-01-01 00:00:00 UTC
  bool created_ = false;
  bool alive_ = false;
  bool destroying_ = false;
  bool quit_ = false;
  int quit_code_ = 0;
  int modal_depth_ = 0;
  int presents_ = 0;
  bool stuck_ = false;
};

// Calendar fields of a time in seconds since 1970, in UTC.
CalendarTime CalendarFromSeconds(int64_t seconds);

}  // namespace quillo
