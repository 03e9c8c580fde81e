#include <algorithm>

#include "platform/backend.h"

// The backends' timers: one per id, on a grid of deadlines that keeps its
// phase, at most one tick of an id pending.

namespace quillo {
namespace {

// The longest period and first delay a timer takes.
constexpr uint64_t kMaxTimerPeriod = 0x7FFFFFFF;

}  // namespace

bool Backend::SetTimer(uint32_t id, uint32_t ms) {
  uint64_t period = std::clamp<uint64_t>(ms, 10, kMaxTimerPeriod);
  bool ok = alive_ && id != 0;
  uint64_t now = Now();
  trace_.Write(now, "SetTimer", {Int("id", id), Int("ms", ms), Bool("ok", ok)});
  if (!ok) return false;
  timers_[id] = Timer{period, now + period, false, 0, timer_order_++};
  return true;
}

bool Backend::SetTimerAfter(uint32_t id, uint32_t ms, uint32_t first_ms) {
  uint64_t period = std::clamp<uint64_t>(ms, 10, kMaxTimerPeriod);
  bool ok = alive_ && id != 0;
  uint64_t now = Now();
  trace_.Write(now, "SetTimer", {Int("id", id), Int("ms", ms), Int("first_ms", first_ms), Bool("ok", ok)});
  if (!ok) return false;
  timers_[id] = Timer{period, now + std::min<uint64_t>(first_ms, kMaxTimerPeriod), false, 0, timer_order_++};
  return true;
}

std::vector<TimerState> Backend::RunningTimers() const {
  std::vector<std::pair<uint64_t, TimerState>> by_order;
  uint64_t now = Now();
  for (const auto& [id, t] : timers_) {
    uint64_t at = t.pending ? t.due : t.next;
    uint64_t left = at > now ? at - now : 0;
    by_order.push_back({t.order, TimerState{id, static_cast<uint32_t>(t.period), static_cast<uint32_t>(left)}});
  }
  std::sort(by_order.begin(), by_order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TimerState> out;
  for (const auto& [order, state] : by_order) out.push_back(state);
  return out;
}

bool Backend::KillTimer(uint32_t id) {
  bool ok = alive_ && timers_.erase(id) != 0;
  trace_.Write(Now(), "KillTimer", {Int("id", id), Bool("ok", ok)});
  return ok;
}

std::optional<uint64_t> Backend::NextTick() const {
  std::optional<uint64_t> best;
  for (const auto& [id, t] : timers_) {
    uint64_t at = t.pending ? t.due : t.next;
    if (!best || at < *best) best = at;
  }
  return best;
}

// Every expiry up to now sets the timer's one pending tick; the expiries
// that a pending tick covers are dropped, and the grid keeps its phase.
void Backend::Mature(uint64_t now) {
  for (auto& [id, t] : timers_) {
    if (t.next > now) continue;
    if (!t.pending) {
      t.pending = true;
      t.due = t.next;
    }
    t.next += ((now - t.next) / t.period + 1) * t.period;
  }
}

}  // namespace quillo
