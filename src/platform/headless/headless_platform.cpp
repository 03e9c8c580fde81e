#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "platform/codec.h"

namespace quillo {
namespace {

// Deliveries at one virtual time after which the loop gives up.
constexpr int kStuckLimit = 1000000;
constexpr uint64_t kMaxTimerPeriod = 0x7FFFFFFF;

const char* ButtonsName(uint32_t style) { return (style & mb::kButtonsMask) == mb::kYesNo ? "yesno" : "ok"; }

const char* IconName(uint32_t style) {
  switch (style & mb::kIconMask) {
    case mb::kIconStop: return "stop";
    case mb::kIconQuestion: return "question";
    case mb::kIconWarning: return "warning";
    case mb::kIconInformation: return "information";
    default: return "none";
  }
}

const char* AnswerName(int answer) {
  switch (answer) {
    case mb::kIdYes: return "yes";
    case mb::kIdNo: return "no";
    default: return "ok";
  }
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(FileStore& files, Trace& trace) : files_(files), trace_(trace) {}

void HeadlessPlatform::Create(WindowProcFn proc) {
  if (created_) return;
  created_ = true;
  proc_ = std::move(proc);
  alive_ = true;
  Dispatch(Message{MsgKind::Create, 0, 0});
  if (!alive_) return;
  Dispatch(Message{MsgKind::SetFocus, 0, 0});
  Invalidate(nullptr);
}

void HeadlessPlatform::Dispatch(const Message& m) {
  if (!alive_ || !proc_) return;
  std::optional<int32_t> result = proc_(m);
  if (!result && m.kind == MsgKind::Close) DestroyWindow();
}

void HeadlessPlatform::DestroyWindow() {
  if (!alive_ || destroying_) return;
  destroying_ = true;
  trace_.Write(now_, "DestroyWindow", {});
  proc_(Message{MsgKind::Destroy, 0, 0});
  alive_ = false;
  timers_.clear();
  queue_.clear();
  update_ = Rect{};
}

void HeadlessPlatform::PostInput(const Message& m) {
  if (alive_) queue_.push_back(m);
}

void HeadlessPlatform::PostClose() {
  trace_.Write(now_, "Close", {Utf8("how", "posted")});
  if (alive_) queue_.push_back(Message{MsgKind::Close, 0, 0});
}

void HeadlessPlatform::SendClose() {
  trace_.Write(now_, "Close", {Utf8("how", "sent")});
  Dispatch(Message{MsgKind::Close, 0, 0});
}

void HeadlessPlatform::PostQuit(int code) {
  trace_.Write(now_, "PostQuit", {Int("code", code)});
  quit_ = true;
  quit_code_ = code;
}

// ---- timers

bool HeadlessPlatform::SetTimer(uint32_t id, uint32_t ms) {
  uint64_t period = std::clamp<uint64_t>(ms, 10, kMaxTimerPeriod);
  bool ok = alive_ && id != 0;
  trace_.Write(now_, "SetTimer", {Int("id", id), Int("ms", ms), Bool("ok", ok)});
  if (!ok) return false;
  Timer& t = timers_[id];
  t = Timer{period, now_ + period, false, 0, timer_order_++};
  return true;
}

bool HeadlessPlatform::KillTimer(uint32_t id) {
  bool ok = alive_ && timers_.erase(id) != 0;
  trace_.Write(now_, "KillTimer", {Int("id", id), Bool("ok", ok)});
  return ok;
}

std::optional<uint64_t> HeadlessPlatform::NextTick() const {
  std::optional<uint64_t> best;
  for (const auto& [id, t] : timers_) {
    uint64_t at = t.pending ? t.due : t.next;
    if (!best || at < *best) best = at;
  }
  return best;
}

// Every expiry up to now sets the timer's one pending tick; the expiries
// that a pending tick covers are dropped, and the grid keeps its phase.
void HeadlessPlatform::Mature() {
  for (auto& [id, t] : timers_) {
    if (t.next > now_) continue;
    if (!t.pending) {
      t.pending = true;
      t.due = t.next;
    }
    t.next += ((now_ - t.next) / t.period + 1) * t.period;
  }
}

// ---- the loop

bool HeadlessPlatform::DeliverOne(bool modal) {
  if (!alive_ || quit_) return false;
  if (!modal && !queue_.empty()) {
    Message m = queue_.front();
    queue_.pop_front();
    Dispatch(m);
    return true;
  }
  if (!update_.empty()) {
    update_ = Rect{};
    Dispatch(Message{MsgKind::Paint, 0, 0});
    return true;
  }
  if (now_ > limit_) return false;
  Mature();
  uint32_t best_id = 0;
  const Timer* best = nullptr;
  for (const auto& [id, t] : timers_) {
    if (!t.pending) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) {
      best = &t;
      best_id = id;
    }
  }
  if (!best) return false;
  timers_[best_id].pending = false;
  Dispatch(Message{MsgKind::Timer, best_id, 0});
  return true;
}

void HeadlessPlatform::PumpLoop(bool modal) {
  uint64_t at = now_;
  int count = 0;
  while (!stuck_ && DeliverOne(modal)) {
    if (now_ != at) {
      at = now_;
      count = 0;
    } else if (++count >= kStuckLimit) {
      stuck_ = true;
      trace_.Write(now_, "Stuck", {Int("deliveries", count)});
    }
  }
}

void HeadlessPlatform::Pump() { PumpLoop(modal_depth_ > 0); }

bool HeadlessPlatform::AdvanceToNextTick(uint64_t until) {
  Pump();
  if (!alive_ || quit_ || stuck_) return false;
  std::optional<uint64_t> next = NextTick();
  if (!next || *next > until || *next > limit_) return false;
  now_ = std::max(now_, *next);
  Pump();
  return true;
}

void HeadlessPlatform::Advance(uint64_t ms) {
  uint64_t target = now_ + ms;
  while (now_ < target && AdvanceToNextTick(target)) {
  }
  if (now_ < target) now_ = target;
  Pump();
}

void HeadlessPlatform::ModalLoop(uint64_t until) {
  ++modal_depth_;
  PumpLoop(true);
  while (alive_ && !quit_ && !stuck_ && now_ < until) {
    std::optional<uint64_t> next = NextTick();
    if (!next || *next > until || *next > limit_) {
      now_ = until;
    } else {
      now_ = std::max(now_, *next);
    }
    PumpLoop(true);
  }
  --modal_depth_;
}

// ---- dialogs

void HeadlessPlatform::QueueAnswer(int answer, uint64_t hold_ms) { answers_.push_back(Answer{answer, hold_ms}); }

int HeadlessPlatform::MessageBox(std::string_view text, std::string_view caption, uint32_t style) {
  bool yes_no = (style & mb::kButtonsMask) == mb::kYesNo;
  int answer = yes_no ? mb::kIdYes : mb::kIdOk;
  uint64_t hold = 0;
  bool queued = !answers_.empty();
  if (queued) {
    Answer a = answers_.front();
    answers_.pop_front();
    hold = a.hold;
    if (yes_no) answer = a.answer == mb::kIdNo ? mb::kIdNo : mb::kIdYes;
  }
  trace_.Write(now_, "MessageBox",
               {Text("text", text), Text("caption", caption), Int("style", style), Utf8("buttons", ButtonsName(style)),
                Utf8("icon", IconName(style)), Utf8("answer", AnswerName(answer)), Bool("default", !queued)});
  if (hold > 0) ModalLoop(now_ + hold);
  return answer;
}

// ---- clock

CalendarTime CalendarFromSeconds(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rem = seconds % 86400;
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  CalendarTime c;
  c.hour = static_cast<int>(rem / 3600);
  c.minute = static_cast<int>(rem / 60 % 60);
  c.second = static_cast<int>(rem % 60);
  c.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // Civil date from a day count (Howard Hinnant's algorithm).
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
  return c;
}

CalendarTime HeadlessPlatform::LocalTime() { return CalendarFromSeconds(CalendarSeconds()); }

// ---- files

bool HeadlessPlatform::ReadFile(std::string_view name, std::string_view mode, std::vector<uint8_t>& out) {
  std::string host = files_.Resolve(name);
  bool ok = files_.Read(host, out, kMaxFileBytes);
  trace_.Write(now_, "Open", {Text("path", name), Utf8("resolved", host), Utf8("mode", mode), Bool("ok", ok)});
  return ok;
}

bool HeadlessPlatform::ReplaceFile(std::string_view name, const void* data, size_t size) {
  std::string host = files_.Resolve(name);
  bool ok = files_.Replace(host, data, size);
  trace_.Write(now_, "Write",
               {Text("path", name), Utf8("resolved", host), Int("bytes", static_cast<int64_t>(size)), Bool("ok", ok)});
  return ok;
}

std::optional<uint64_t> HeadlessPlatform::FileSize(std::string_view name) {
  std::string host = files_.Resolve(name);
  std::optional<uint64_t> size = files_.Size(host);
  trace_.Write(now_, "FileSize",
               {Text("path", name), Utf8("resolved", host), Int("size", size ? static_cast<int64_t>(*size) : -1)});
  return size;
}

// ---- surface

void HeadlessPlatform::Invalidate(const Rect* rect) {
  if (!alive_) return;
  Rect whole{0, 0, kScreenWidth, kScreenHeight};
  Rect r = rect ? *rect : whole;
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, kScreenWidth);
  r.bottom = std::min(r.bottom, kScreenHeight);
  if (!r.empty()) update_ = Union(update_, r);
}

}  // namespace quillo
