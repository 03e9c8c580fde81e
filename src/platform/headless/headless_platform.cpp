#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "platform/box_keys.h"
#include "platform/history_view.h"

namespace quillo {

HeadlessPlatform::HeadlessPlatform(FileStore& files, Trace& trace) : Backend(files, trace) {}

void HeadlessPlatform::Create(WindowProcFn proc) { CreateMainWindow(WindowSpec{}, std::move(proc)); }

void HeadlessPlatform::Pump() { PumpLoop(modal_depth_ > 0); }

bool HeadlessPlatform::AdvanceToNextTick(uint64_t until) {
  Pump();
  // A close request that waits behind a modal view stops the clock too.
  if (!WindowAlive() || quit() || stuck() || closing()) return false;
  std::optional<uint64_t> next = NextTick();
  if (!next || *next > until || *next > limit_) return false;
  now_ = std::max(now_, *next);
  Pump();
  return true;
}

void HeadlessPlatform::Advance(uint64_t ms) {
  uint64_t target = std::max(now_, std::min(limit_, now_ + std::min(ms, UINT64_MAX - now_)));
  while (now_ < target && AdvanceToNextTick(target)) {
  }
  // A close request that came on the way stops the clock there.
  if (now_ < target && !closing()) now_ = target;
  Pump();
}

void HeadlessPlatform::Spend(uint64_t ms) {
  if (now_ >= limit_) return;
  now_ = limit_ - now_ > ms ? now_ + ms : limit_;
}

void HeadlessPlatform::ModalLoop(uint64_t until) {
  ++modal_depth_;
  until = std::min(until, std::max(now_, limit_));
  PumpLoop(true);
  while (WindowAlive() && !quit() && !stuck() && !closing() && now_ < until) {
    std::optional<uint64_t> next = NextTick();
    now_ = (!next || *next > until || *next > limit_) ? until : std::max(now_, *next);
    PumpLoop(true);
  }
  --modal_depth_;
}

int HeadlessPlatform::MessageBox(std::string_view text, std::string_view caption, uint32_t style) {
  bool yes_no = (style & mb::kButtonsMask) == mb::kYesNo;
  int answer = yes_no ? mb::kIdYes : mb::kIdOk;
  uint64_t hold = 0;
  bool queued = !answers_.empty();
  if (queued) {
    Held<int> a = answers_.front();
    answers_.pop_front();
    if (a.value == kAnswerByKeys) return AnswerByKeys(text, caption, style);
    hold = a.hold;
    if (yes_no) answer = a.value == mb::kIdNo ? mb::kIdNo : mb::kIdYes;
  }
  TraceMessageBox(text, caption, style, answer, !queued);
  if (hold > 0) ModalLoop(now_ + hold);
  return answer;
}

// The box stays open and the runner's next actions reach it, as a player's
// keys would, until one answers it; when none is left it takes its default.
int HeadlessPlatform::AnswerByKeys(std::string_view text, std::string_view caption, uint32_t style) {
  BoxKeys keys(style, arrow_focus_);
  ++modal_depth_;
  int answer = 0;
  for (;;) {
    PumpLoop(true);
    if (!WindowAlive() || quit() || stuck() || CloseWaiting()) break;
    std::optional<Message> m = TakeModalInput();
    if (!m) {
      if (modal_input_ && modal_input_()) continue;
      break;
    }
    if (m->kind != MsgKind::KeyDown) continue;
    answer = keys.Press(m->wparam);
    if (answer != 0) {
      SwallowRelease(MsgKind::KeyUp, m->wparam);
      break;
    }
  }
  --modal_depth_;
  bool by_default = answer == 0;
  if (by_default) answer = keys.buttons() == 2 ? mb::kIdYes : mb::kIdOk;
  TraceMessageBox(text, caption, style, answer, by_default);
  return answer;
}

void HeadlessPlatform::TrackPopupMenu(const std::vector<MenuItem>& items, int x, int y) {
  std::optional<uint32_t> choice;
  uint64_t hold = 0;
  bool queued = !choices_.empty();
  if (queued) {
    Held<std::optional<uint32_t>> c = choices_.front();
    choices_.pop_front();
    hold = c.hold;
    // Only an enabled item of this menu can be chosen.
    if (c.value && MenuHasEnabledItem(items, *c.value)) choice = c.value;
  }
  trace_.Write(
      now_, "PopupMenu",
      {Int("x", x), Int("y", y), Int("choice", choice ? static_cast<int64_t>(*choice) : -1), Bool("default", !queued)});
  if (hold > 0) ModalLoop(now_ + hold);
  if (choice) PostInput(Message{MsgKind::Command, *choice, 0});
}

void HeadlessPlatform::MusicReachedEnd() {
  trace_.Write(now_, "MusicEnd", {});
  if (std::optional<std::string> key = PlayingMusic()) MusicEnded(*key);
}

bool HeadlessPlatform::ChooseMenuBarItem(uint32_t id) {
  bool ok = WindowAlive() && MenuHasEnabledItem(window_spec().menu, id);
  trace_.Write(now_, "MenuBarCommand", {Int("id", id), Bool("ok", ok)});
  if (ok) PostInput(Message{MsgKind::Command, id, 0});
  return ok;
}

bool HeadlessPlatform::PlayWave(std::string_view name, uint32_t flags) {
  std::optional<WaveFormat> format = ExamineWave(name, flags);
  // One sound at a time: a new one, or one that cannot play, ends the last.
  wave_end_.reset();
  // A sound played through holds the program for as long as it sounds.
  if (format && (flags & snd::kAsync) == 0) Spend(WaveMillis(*format));
  if (format && (flags & snd::kAsync) != 0) wave_end_ = now_ + WaveMillis(*format);
  return format.has_value();
}

void HeadlessPlatform::StopWave() {
  Backend::StopWave();
  wave_end_.reset();
}

std::optional<uint32_t> HeadlessPlatform::WaveRemaining() {
  if (!wave_end_ || *wave_end_ <= now_) return std::nullopt;
  return static_cast<uint32_t>(std::min<uint64_t>(*wave_end_ - now_, UINT32_MAX));
}

const Surface& HeadlessPlatform::ShownSurface() {
  if (!history_) return WindowSurface();
  history_->Draw(WindowSurface(), shown_, glyphs(), history_font_);
  return shown_;
}

std::optional<size_t> HeadlessPlatform::ShowHistory(const std::vector<HistoryPage>& pages, const FontSpec& font) {
  TraceHistory(true, pages.size(), {}, 0);
  HistoryView view(pages, font.height);
  if (history_font_ != 0 && history_font_height_ != font.height) {
    glyphs().RemoveFont(history_font_);
    history_font_ = 0;
  }
  if (history_font_ == 0) history_font_ = glyphs().AddFont(font);
  history_font_height_ = font.height;
  history_ = &view;
  ++modal_depth_;
  const char* how = "default";
  std::optional<size_t> chosen;
  for (;;) {
    PumpLoop(true);
    if (!WindowAlive() || quit() || stuck()) {
      how = "window";
      break;
    }
    if (CloseWaiting()) {
      how = "close";
      break;
    }
    std::optional<Message> m = TakeModalInput();
    if (!m) {
      if (modal_input_ && modal_input_()) continue;
      break;  // nothing more comes: it closes by itself
    }
    int x = SignedLowWord(m->lparam), y = SignedHighWord(m->lparam);
    HistoryView::Result r;
    if (m->kind == MsgKind::MouseMove) {
      pointer_ = Point{x, y};
      view.Hover(x, y);
    } else if (m->kind == MsgKind::MouseWheel) {
      pointer_ = Point{x, y};
      r = view.Wheel(static_cast<int32_t>(m->wparam));
      if (r.outcome == HistoryView::Outcome::kClose) how = "wheel";
    } else if (m->kind == MsgKind::LButtonDown) {
      pointer_ = Point{x, y};
      r = view.Click(x, y);
      if (r.outcome == HistoryView::Outcome::kClose) {
        how = "click";
        SwallowRelease(MsgKind::LButtonUp);
      } else if (r.outcome == HistoryView::Outcome::kReturn) {
        how = "return";
        chosen = static_cast<size_t>(r.page);
        SwallowRelease(MsgKind::LButtonUp);
        r.outcome = HistoryView::Outcome::kClose;
      }
    } else if (m->kind == MsgKind::RButtonDown) {
      r.outcome = HistoryView::Outcome::kClose;
      how = "rbutton";
      SwallowRelease(MsgKind::RButtonUp);
    } else if (m->kind == MsgKind::KeyDown && m->wparam == vk::kEscape) {
      r.outcome = HistoryView::Outcome::kClose;
      how = "esc";
      SwallowRelease(MsgKind::KeyUp, vk::kEscape);
    }
    if (r.outcome == HistoryView::Outcome::kPlayVoice) PlayWave(r.voice, snd::kAsync | snd::kVoice);
    if (r.outcome == HistoryView::Outcome::kClose) break;
  }
  --modal_depth_;
  history_ = nullptr;
  TraceHistory(false, pages.size(), how, view.offset());
  return chosen;
}

void HeadlessPlatform::SettingsPanel(PlayerSettings& settings) {
  bool queued = !settings_.empty();
  if (queued) {
    settings = settings_.front();
    settings_.pop_front();
    ApplySettings(settings);
  }
  trace_.Write(
      now_, "SettingsPanel",
      {Bool("default", !queued), Int("music_volume", settings.music_volume), Int("voice_volume", settings.voice_volume),
       Int("effects_volume", settings.effects_volume), Int("window_scale", settings.window_scale),
       Bool("fullscreen", settings.fullscreen), Int("history_pages", settings.history_pages),
       Int("auto_speed", settings.auto_speed), Bool("auto_advance", settings.auto_advance)});
}

SlotChoice HeadlessPlatform::SlotScreen(const std::vector<SlotListing>& slots, bool can_save, bool can_load) {
  bool queued = !slot_choices_.empty();
  SlotChoice choice;
  if (queued) {
    choice = slot_choices_.front();
    slot_choices_.pop_front();
  }
  // Only what the screen offers can be chosen, and only a listed slot.
  bool listed = std::any_of(slots.begin(), slots.end(), [&](const SlotListing& s) { return s.number == choice.slot; });
  bool offered =
      (choice.kind != SlotChoice::Kind::kSave || can_save) && (choice.kind != SlotChoice::Kind::kLoad || can_load);
  if (!listed || !offered) choice = SlotChoice{};
  TraceSlotScreen(slots, can_save, can_load, choice, !queued);
  return choice;
}

// A step takes its time on the run's clock, so a transition, however long
// its steps, ends its time at the run's limit; after a close signal the rest
// of it goes by at once.
void HeadlessPlatform::PresentAndPace(uint32_t micros) {
  ++presents_;
  ++steps_;
  // The clock never passes the time limit (Spend stops there): a transition
  // that would run past it takes its remaining steps at the limit, where the
  // run then ends.
  if (TakeCloseSignal()) return;
  if (step_cost_) {
    Spend(*step_cost_);
    return;
  }
  pace_micros_ += micros;
  Spend(pace_micros_ / 1000);
  pace_micros_ %= 1000;
}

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

}  // namespace quillo
