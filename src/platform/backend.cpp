/*
 * Runs the game's window, timers, music and files without a screen, writing what happens to the
 * trace. PumpLoop repeats DeliverOne, which takes a queued message first, then a waiting paint,
 * then the earliest pending timer, and passes it to Dispatch and so to the window procedure.
 * Posted closes and music notices join the same queue and arrive later, while SendClose and
 * DestroyWindow act before they return. The alive_ flag governs delivery: once DestroyWindow has
 * cleared it, queue, timers and update rectangle are empty and new input is dropped.
 */
#include "platform/backend.h"

#include <algorithm>
#include <iostream>

#include "platform/close_signals.h"
#include "platform/font_lookup.h"
#include "platform/media.h"

namespace quillo {
namespace {

// Deliveries at one time after which the loop gives up.
constexpr int kStuckLimit = 1000000;

// Buttons and icon share one style word, so each is masked out before it is compared; buttons
// other than yes/no are reported as "ok".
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

}  // namespace

Backend::Backend(FileStore& files, Trace& trace) : files_(files), trace_(trace) {}

// ---- the window's life

void Backend::CreateMainWindow(const WindowSpec& spec, WindowProcFn proc) {
  // A second call is ignored and leaves the first spec and procedure in place.
  if (created_) return;
  created_ = true;
  spec_ = spec;
  // A window without a caption has no menu, so later calls to enable or check an item find nothing
  // to change.
  if (!spec_.caption) spec_.menu.clear();
  proc_ = std::move(proc);
  // Set before the Create message, because Dispatch drops messages while the window is not alive.
  alive_ = true;
  Dispatch(Message{MsgKind::Create, 0, 0});
  // The procedure may have destroyed the window while it handled Create.
  if (!alive_) return;
  ShowWindow();
  Dispatch(Message{MsgKind::SetFocus, 0, 0});
  Invalidate(nullptr);
}

// The kinds that Dispatch writes to the trace as "Message". Paint and Timer are left out, and a
// close has its own entry from PostClose or SendClose.
bool Backend::IsInput(MsgKind kind) {
  switch (kind) {
    case MsgKind::KeyDown:
    case MsgKind::KeyUp:
    case MsgKind::MouseMove:
    case MsgKind::LButtonDown:
    case MsgKind::LButtonUp:
    case MsgKind::RButtonDown:
    case MsgKind::RButtonUp:
    case MsgKind::MouseWheel:
    case MsgKind::Command:
    case MsgKind::SetFocus:
    case MsgKind::KillFocus:
    case MsgKind::Move:
    case MsgKind::MusicNotify:
    case MsgKind::CloseButton:
    case MsgKind::Reload: return true;
    default: return false;
  }
}

void Backend::Dispatch(const Message& m) {
  if (!alive_ || !proc_) return;
  if (swallow_) {
    // A copy, because swallow_ may be reset below while kind and key are still needed.
    auto [kind, key] = *swallow_;
    // A new press of the awaited button or key means that the old release did not come. The wait
    // ends here, so that the release of this new press gets through.
    bool press = (kind == MsgKind::LButtonUp && m.kind == MsgKind::LButtonDown) ||
                 (kind == MsgKind::RButtonUp && m.kind == MsgKind::RButtonDown) ||
                 (kind == MsgKind::KeyUp && m.kind == MsgKind::KeyDown && m.wparam == key);
    if (press) swallow_.reset();
    // Drops one release. While the release of key 13 is awaited, that of key 27 passes; for the
    // mouse buttons the key is not looked at.
    if (m.kind == kind && (kind != MsgKind::KeyUp || m.wparam == key)) {
      swallow_.reset();
      return;
    }
  }
  if (IsInput(m.kind)) {
    bool mouse = m.kind == MsgKind::MouseMove || m.kind == MsgKind::LButtonDown || m.kind == MsgKind::LButtonUp ||
                 m.kind == MsgKind::RButtonDown || m.kind == MsgKind::RButtonUp || m.kind == MsgKind::MouseWheel;
    if (m.kind == MsgKind::MouseWheel) {
      // x is in the low word and y in the high word, both signed, so that a low word of 0xFFFF is
      // x = -1, a point left of the window.
      pointer_ = Point{SignedLowWord(m.lparam), SignedHighWord(m.lparam)};
      trace_.Write(Now(), "Message",
                   {Utf8("kind", MsgKindName(m.kind)), Int("x", pointer_.x), Int("y", pointer_.y),
                    Int("delta", static_cast<int32_t>(m.wparam))});
    } else if (mouse) {
      pointer_ = Point{SignedLowWord(m.lparam), SignedHighWord(m.lparam)};
      trace_.Write(Now(), "Message", {Utf8("kind", MsgKindName(m.kind)), Int("x", pointer_.x), Int("y", pointer_.y)});
    } else {
      trace_.Write(Now(), "Message", {Utf8("kind", MsgKindName(m.kind)), Int("code", m.wparam)});
    }
  }
  // No result means that the procedure left the message to the default handling, which for Close
  // destroys the window. A procedure that returns a value for Close keeps the window open.
  std::optional<int32_t> result = proc_(m);
  if (!result && m.kind == MsgKind::Close) DestroyWindow();
}

void Backend::DestroyWindow() {
  if (!alive_ || destroying_) return;
  // Stops a second run when the procedure itself asks for destruction while it handles Destroy.
  destroying_ = true;
  trace_.Write(Now(), "DestroyWindow", {});
  proc_(Message{MsgKind::Destroy, 0, 0});
  // Cleared after the procedure has had Destroy, so the window still counts as alive during that
  // call; what the call queued or invalidated is thrown away with the rest.
  alive_ = false;
  timers_.clear();
  queue_.clear();
  update_ = Rect{};
  WindowDestroyed();
}

void Backend::PostInput(const Message& m) {
  if (alive_) queue_.push_back(m);
}

// Takes the first key or mouse message and leaves the others in their order: from Close, KeyDown
// it returns KeyDown, and Close stays queued. Modal delivery does not touch the queue, so this is
// how a modal loop gets its input.
std::optional<Message> Backend::TakeModalInput() {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    switch (it->kind) {
      case MsgKind::KeyDown:
      case MsgKind::KeyUp:
      case MsgKind::MouseMove:
      case MsgKind::LButtonDown:
      case MsgKind::LButtonUp:
      case MsgKind::RButtonDown:
      case MsgKind::RButtonUp:
      case MsgKind::MouseWheel: {
        Message m = *it;
        queue_.erase(it);
        return m;
      }
      default: break;
    }
  }
  return std::nullopt;
}

bool Backend::CloseWaiting() const {
  return std::any_of(queue_.begin(), queue_.end(), [](const Message& m) { return m.kind == MsgKind::Close; });
}

// One release is awaited at a time; a second call replaces the first.
void Backend::SwallowRelease(MsgKind kind, uint32_t key) { swallow_ = std::make_pair(kind, key); }

void Backend::TraceHistory(bool open, size_t pages, std::string_view how, int offset) {
  if (open) {
    trace_.Write(Now(), "History", {Bool("open", true), Int("pages", static_cast<int64_t>(pages))});
  } else {
    trace_.Write(Now(), "History", {Bool("open", false), Utf8("how", how), Int("offset", offset)});
  }
}

void Backend::ApplySettings(const PlayerSettings& s) {
  trace_.Write(
      Now(), "Settings",
      {Int("music_volume", s.music_volume), Int("voice_volume", s.voice_volume),
       Int("effects_volume", s.effects_volume), Int("window_scale", s.window_scale), Bool("fullscreen", s.fullscreen)});
  // A font file that is no longer there (or no font) leaves the installed gothic.
  if (!UseFontFile(s.font)) UseFontFile("");
  arrow_focus_ = s.arrow_focus;
}

void Backend::ShowAutoAdvanceMark(bool shown) { trace_.Write(Now(), "AutoAdvanceMark", {Bool("shown", shown)}); }
void Backend::ShowSkipMark(bool shown) { trace_.Write(Now(), "SkipMark", {Bool("shown", shown)}); }

void Backend::PostClose() {
  trace_.Write(Now(), "Close", {Utf8("how", "posted")});
  // The trace entry is written even when the window has gone, but then nothing is queued.
  if (alive_) queue_.push_back(Message{MsgKind::Close, 0, 0});
}

void Backend::CloseButtonPressed(bool dialog_open) {
  // The procedure is asked only while no dialog is open and no close is under way; otherwise the
  // press is a plain close request, which RequestClose ignores if one was already made.
  if (close_button_asks_ && !dialog_open && !closing_ && alive_) {
    PostInput(Message{MsgKind::CloseButton, 0, 0});
  } else {
    RequestClose();
  }
}

void Backend::RequestClose() {
  if (closing_ || !alive_) return;
  // Later requests post nothing, so pressing close repeatedly queues one Close through here.
  closing_ = true;
  PostClose();
}

bool Backend::TakeCloseSignal() {
  if (!closing_ && alive_) {
    if (int signal = PendingCloseSignal()) {
      trace_.Write(Now(), "Signal", {Utf8("name", CloseSignalName(signal))});
      RequestClose();
    }
  }
  // True for a close requested in another way too, not just for a signal.
  return closing_;
}

void Backend::SendClose() {
  trace_.Write(Now(), "Close", {Utf8("how", "sent")});
  // Goes past the queue: the procedure has handled the close, and the window may be destroyed, by
  // the time this returns.
  Dispatch(Message{MsgKind::Close, 0, 0});
}

void Backend::PostQuit(int code) {
  trace_.Write(Now(), "PostQuit", {Int("code", code)});
  // Only noted here: the message being handled runs to its end, and the next DeliverOne returns
  // false whatever is still queued.
  quit_ = true;
  quit_code_ = code;
}

// ---- delivery

bool Backend::DeliverOne(bool modal) {
  if (!alive_ || quit_) return false;
  // Looked at before the queue, so that a signal's Close is already in line for this delivery.
  TakeCloseSignal();
  if (!modal && !queue_.empty()) {
    // Copied and removed before the dispatch, because the procedure may post more messages or
    // destroy the window, which clears the queue.
    Message m = queue_.front();
    queue_.pop_front();
    Dispatch(m);
    return true;
  }
  if (!update_.empty()) {
    // Emptied before Paint is sent, so that an area invalidated during the painting stays and
    // brings another Paint.
    update_ = Rect{};
    Dispatch(Message{MsgKind::Paint, 0, 0});
    return true;
  }
  uint64_t now = Now();
  // Past the limit no timer is delivered; queued messages and paints above still are.
  if (now > limit_) return false;
  Mature(now);
  uint32_t best_id = 0;
  const Timer* best = nullptr;
  for (const auto& [id, t] : timers_) {
    if (!t.pending) continue;
    // The earliest due time wins and `order` settles a tie: of two timers due at 100, the one with
    // order 1 goes before the one with order 2.
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) {
      best = &t;
      best_id = id;
    }
  }
  if (!best) return false;
  // Cleared before the dispatch, so that a tick which becomes pending during the handling is kept.
  // From here on only the id is used, since the procedure may remove the timer `best` points to.
  timers_[best_id].pending = false;
  Dispatch(Message{MsgKind::Timer, best_id, 0});
  return true;
}

void Backend::PumpLoop(bool modal) {
  uint64_t at = Now();
  int count = 0;
  while (!stuck_ && DeliverOne(modal)) {
    uint64_t now = Now();
    if (now != at) {
      at = now;
      // The count starts again when the clock moves, so a long run is no problem; a million
      // deliveries at one time are. Once stuck_ is set, later calls deliver nothing either.
      count = 0;
    } else if (++count >= kStuckLimit) {
      stuck_ = true;
      trace_.Write(now, "Stuck", {Int("deliveries", count)});
    }
  }
}

// ---- menus

namespace {

// The item (not a submenu) with `id`, in a const or a mutable menu.
template <typename Items>
auto FindIn(Items& items, uint32_t id) -> decltype(&items.front()) {
  // Goes depth first and returns the first match. An entry with items of its own is searched but
  // not returned, even when its id is the one asked for.
  for (auto& item : items) {
    if (item.id == id && item.items.empty()) return &item;
    if (auto* found = FindIn(item.items, id)) return found;
  }
  return nullptr;
}

}  // namespace

const MenuItem* Backend::FindMenuItem(uint32_t id) const { return FindIn(spec_.menu, id); }

bool Backend::MenuHasEnabledItem(const std::vector<MenuItem>& items, uint32_t id) {
  for (const MenuItem& item : items) {
    if (item.items.empty() && item.id == id && !item.grayed) return true;
    // A grayed submenu blocks what is in it: an enabled item 5 inside one gives false, although
    // FindIn would find it.
    if (!item.grayed && MenuHasEnabledItem(item.items, id)) return true;
  }
  return false;
}

void Backend::EnableMenuItem(uint32_t id, bool enabled) {
  trace_.Write(Now(), "EnableMenuItem", {Int("id", id), Bool("enabled", enabled)});
  // An unknown id changes nothing, but the call has been traced.
  if (MenuItem* item = FindIn(spec_.menu, id)) item->grayed = !enabled;
}

void Backend::CheckMenuItem(uint32_t id, bool checked) {
  trace_.Write(Now(), "CheckMenuItem", {Int("id", id), Bool("checked", checked)});
  if (MenuItem* item = FindIn(spec_.menu, id)) item->checked = checked;
}

// ---- pointer

void Backend::ShowArrowPointer() { trace_.Write(Now(), "ShowArrowPointer", {}); }

void Backend::SetPointerPos(int x, int y) {
  trace_.Write(Now(), "SetPointerPos", {Int("x", x), Int("y", y)});
  // The position changes without a MouseMove message to the procedure.
  pointer_ = Point{x, y};
}

// Headless there is no system pointer: the call is only traced.
void Backend::ShowSystemPointer(bool shown) { trace_.Write(Now(), "ShowSystemPointer", {Bool("shown", shown)}); }

void Backend::DrawIcon(const Icon& icon, int x, int y) {
  for (int row = 0; row < 32; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= surface_.height) continue;
    for (int col = 0; col < 32; ++col) {
      int tx = x + col;
      // The icon is 32 by 32 pixels, stored row by row. One drawn at x = -8 shows its columns 8 to
      // 31.
      uint32_t p = icon.pixels[row * 32 + col];
      // The top byte is a plain on/off mask: 0 leaves the surface as it is, and another value
      // draws the pixel solid, with no blending.
      if (tx < 0 || tx >= surface_.width || (p >> 24) == 0) continue;
      surface_.row(ty)[tx] = p & 0xFFFFFF;
    }
  }
}

// ---- wave sound

std::optional<WaveFormat> Backend::ExamineWave(std::string_view name, uint32_t flags) {
  std::vector<uint8_t> bytes;
  std::optional<WaveFormat> format;
  // A file that cannot be read and one that is no usable wave both end as no format, and the trace
  // says ok false for both.
  if (files_.Read(files_.Resolve(name), bytes, kMaxFileBytes)) format = ReadWaveFormat(bytes.data(), bytes.size());
  TraceWave(name, flags, format.has_value());
  return format;
}

void Backend::TraceWave(std::string_view name, uint32_t flags, bool ok) {
  // The voice bit is taken out of the flags and traced as a field of its own, which is written
  // only for voices.
  uint32_t old = flags & ~snd::kVoice;
  if (flags & snd::kVoice) {
    trace_.Write(Now(), "Wave", {Text("file", name), Int("flags", old), Bool("ok", ok), Bool("voice", true)});
  } else {
    trace_.Write(Now(), "Wave", {Text("file", name), Int("flags", old), Bool("ok", ok)});
  }
}

// Nothing sounds here; the result tells whether the file could be read as a wave.
bool Backend::PlayWave(std::string_view name, uint32_t flags) { return ExamineWave(name, flags).has_value(); }

void Backend::StopWave() { trace_.Write(Now(), "Wave", {Utf8("file", ""), Int("flags", 0), Bool("stop", true)}); }

// ---- fonts

int Backend::CreateFont(const FontSpec& spec) {
  int id = glyphs_.AddFont(spec);
  trace_.Write(Now(), "CreateFont",
               {Int("font", id), Int("height", spec.height), Int("width", spec.width), Int("weight", spec.weight),
                Bool("fixed", spec.fixed_pitch), Text("face", spec.face)});
  return id;
}

bool Backend::DeleteFont(int font) {
  bool ok = glyphs_.RemoveFont(font);
  trace_.Write(Now(), "DeleteFont", {Int("font", font), Bool("ok", ok)});
  return ok;
}

void Backend::DrawText(Surface& target, int font, int x, int y, std::string_view sjis, uint32_t xrgb) {
  // Text drawn into a picture of the screen's size goes into the text layer too.
  std::vector<DrawnCell> cells;
  // The size is the only test, so an off-screen picture as large as the screen is recorded too.
  bool screen_sized = target.width == kScreenWidth && target.height == kScreenHeight;
  // Without a text layer no cells are collected, so the loop below has nothing to do and does not
  // touch the null layer.
  bool ok = glyphs_.Draw(font, target, x, y, sjis, xrgb, text_layer_ && screen_sized ? &cells : nullptr);
  for (DrawnCell& cell : cells) text_layer_->Record(std::move(cell));
  if (!ok && !warned_no_font_) {
    warned_no_font_ = true;
    trace_.Write(Now(), "NoFont", {Utf8("why", "no Japanese font is installed (fonts-ipafont-gothic)")});
    // The player hears of it as the window would tell it, once.
    std::cerr << kNoJapaneseFontMessage << "\n";
  }
}

void Backend::TellPlayer(std::string_view line) { std::cerr << line << "\n"; }

void Backend::Speak(std::string_view sjis) { trace_.Write(Now(), "Speak", {Text("text", sjis)}); }

void Backend::StopSpeaking() { trace_.Write(Now(), "SpeakStop", {}); }

void Backend::SetSelfVoicing(bool on) { trace_.Write(Now(), "SelfVoicing", {Bool("on", on)}); }

// ---- text files

int Backend::OpenTextFile(std::string_view name, std::string_view mode) {
  std::string host = files_.Resolve(name);
  // Appending no bytes keeps what the file holds, while the other modes empty it at once.
  bool ok = mode.find('a') != std::string_view::npos ? files_.Append(host, "", 0)
                                                     : files_.Replace(host, "", 0) == ReplaceResult::kReplaced;
  trace_.Write(Now(), "Open", {Text("path", name), Utf8("resolved", host), Utf8("mode", mode), Bool("ok", ok)});
  if (!ok) return 0;
  int id = next_text_file_++;
  // The id stands for a path, not for an open file: WriteTextFile appends to that path each time,
  // and CloseTextFile just forgets it. An id of 0 is returned above for failure.
  text_files_[id] = host;
  return id;
}

void Backend::WriteTextFile(int file, std::string_view bytes) {
  auto it = text_files_.find(file);
  if (it != text_files_.end()) files_.Append(it->second, bytes.data(), bytes.size());
}

void Backend::CloseTextFile(int file) { text_files_.erase(file); }

// ---- files

bool Backend::ReadFile(std::string_view name, std::string_view mode, std::vector<uint8_t>& out) {
  std::string host = files_.Resolve(name);
  bool ok = files_.Read(host, out, kMaxFileBytes);
  trace_.Write(Now(), "Open", {Text("path", name), Utf8("resolved", host), Utf8("mode", mode), Bool("ok", ok)});
  return ok;
}

bool Backend::ReadFileStart(std::string_view name, std::string_view mode, size_t most, std::vector<uint8_t>& out) {
  std::string host = files_.Resolve(name);
  bool ok = files_.ReadStart(host, out, most);
  trace_.Write(Now(), "Open", {Text("path", name), Utf8("resolved", host), Utf8("mode", mode), Bool("ok", ok)});
  return ok;
}

ReplaceResult Backend::ReplaceFile(std::string_view name, const void* data, size_t size) {
  std::string host = files_.Resolve(name);
  ReplaceResult result = files_.Replace(host, data, size);
  bool ok = result == ReplaceResult::kReplaced;
  if (ok) {
    trace_.Write(
        Now(), "Write",
        {Text("path", name), Utf8("resolved", host), Int("bytes", static_cast<int64_t>(size)), Bool("ok", ok)});
  } else {
    // The result separates a file that could not be created from one that failed later, and the
    // trace keeps that difference.
    trace_.Write(Now(), "Write",
                 {Text("path", name), Utf8("resolved", host), Int("bytes", static_cast<int64_t>(size)), Bool("ok", ok),
                  Utf8("failed", result == ReplaceResult::kNotCreated ? "create" : "write")});
  }
  return result;
}

std::optional<uint64_t> Backend::FileSize(std::string_view name) {
  std::string host = files_.Resolve(name);
  std::optional<uint64_t> size = files_.Size(host);
  // No size is traced as -1, so that it can be told from an empty file's 0.
  trace_.Write(Now(), "FileSize",
               {Text("path", name), Utf8("resolved", host), Int("size", size ? static_cast<int64_t>(*size) : -1)});
  return size;
}

// ---- surface

void Backend::Invalidate(const Rect* rect) {
  if (!alive_) return;
  Rect r = rect ? *rect : Rect{0, 0, kScreenWidth, kScreenHeight};
  // The part outside the screen is cut off: left -10 to right 50 becomes 0 to 50. A rectangle
  // wholly outside becomes empty and asks for no Paint.
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, kScreenWidth);
  r.bottom = std::min(r.bottom, kScreenHeight);
  // Requests made before the next Paint are joined, so one message answers them together.
  if (!r.empty()) update_ = Union(update_, r);
}

// ---- music

namespace {
// The music-notify codes, as the old interface sent them.
constexpr uint32_t kNotifySuccessful = 1;
constexpr uint32_t kNotifySuperseded = 2;
constexpr uint32_t kNotifyAborted = 4;
// A piece that plays for less than this is never looped.
constexpr uint64_t kShortestMusicMs = 100;
}  // namespace

// The notice goes through the queue, so the procedure hears of it after the command that caused it
// has returned.
void Backend::NotifyMusic(uint32_t code) { PostInput(Message{MsgKind::MusicNotify, code, 0}); }

bool Backend::PlayerOpen(const std::string&, const std::string& host) { return files_.Size(host).has_value(); }

std::optional<std::string> Backend::PlayingMusic() const {
  for (const auto& [key, piece] : pieces_) {
    if (piece.playing) return key;
  }
  return std::nullopt;
}

void Backend::MediaCommand(std::string_view command) {
  trace_.Write(Now(), "Media", {Text("command", command)});
  MediaRequest r = ParseMediaCommand(command, CurrentDirectory());
  auto it = pieces_.find(r.key);
  bool open = it != pieces_.end();
  switch (r.verb) {
    case MediaRequest::Verb::Open:
      // Opening a key that is already open keeps its piece, playing state included.
      if (!open) {
        std::string host = files_.Resolve(r.path);
        if (PlayerOpen(r.key, host)) pieces_[r.key] = Piece{host};
      }
      break;
    case MediaRequest::Verb::Play: {
      if (!open) break;
      Piece& p = it->second;
      // The earlier play is still owed its notice; it must be sent before p.notify is overwritten
      // with the new request.
      if (p.playing && p.notify) NotifyMusic(kNotifySuperseded);
      // Must come before from_start is cleared below, or a rewound piece would go on from where it
      // stopped.
      PlayerPlay(r.key, p.from_start);
      if (p.from_start) p.played = 0;
      p.play_began = Now();
      p.playing = true;
      p.notify = r.notify;
      p.from_start = false;
      break;
    }
    case MediaRequest::Verb::Stop:
    case MediaRequest::Verb::SeekStart:
    case MediaRequest::Verb::Close: {
      if (!open) break;
      Piece& p = it->second;
      if (p.playing) {
        PlayerStop(r.key);
        // Adds the stretch just played, so a piece that is stopped and continued is measured by
        // its stretches together.
        p.played += Now() - p.play_began;
        if (p.notify) NotifyMusic(kNotifyAborted);
      }
      // With both flags cleared, a second stop adds no time and sends no second notice.
      p.playing = false;
      p.notify = false;
      if (r.verb == MediaRequest::Verb::SeekStart) p.from_start = true;
      if (r.verb == MediaRequest::Verb::Close) {
        PlayerClose(r.key);
        // Comes last because p refers to the entry that is erased.
        pieces_.erase(it);
      }
      break;
    }
    case MediaRequest::Verb::Unknown: break;
  }
}

void Backend::MusicEnded(const std::string& key) {
  auto it = pieces_.find(key);
  // An end reported for a piece that was stopped or closed in the meantime is ignored.
  if (it == pieces_.end() || !it->second.playing) return;
  Piece& p = it->second;
  p.playing = false;
  p.from_start = true;  // played to its end: a new play starts again
  // 60 ms before a stop and 30 ms after it make 90, which is under the limit of 100; with 50 ms
  // after it the sum is 110 and the notice is sent.
  uint64_t played = p.played + (Now() - p.play_began);
  bool notify = p.notify;
  p.notify = false;
  if (played < kShortestMusicMs) {
    // A piece that ends at once would be started again as fast as its end
    // is told: it is told to nobody, so it stays ended, and the player hears
    // of it once.
    trace_.Write(Now(), "MusicTooShort", {Text("file", p.host), Int("ms", static_cast<int64_t>(played))});
    // insert reports true the first time a key goes in, so the message appears once a piece, while
    // the trace entry is written at each short end.
    if (too_short_.insert(key).second) {
      std::cerr << "quillo: the music " << p.host << " ends after " << played
                << " ms (less than 100 ms), so it is not played again\n";
    }
    return;
  }
  if (notify) NotifyMusic(kNotifySuccessful);
}

// ---- dialogs

const char* Backend::AnswerName(int answer) {
  switch (answer) {
    case mb::kIdYes: return "yes";
    case mb::kIdNo: return "no";
    // Answers other than yes and no are traced as "ok".
    default: return "ok";
  }
}

void Backend::TraceMessageBox(std::string_view text, std::string_view caption, uint32_t style, int answer,
                              bool by_default) {
  trace_.Write(Now(), "MessageBox",
               {Text("text", text), Text("caption", caption), Int("style", style), Utf8("buttons", ButtonsName(style)),
                Utf8("icon", IconName(style)), Utf8("answer", AnswerName(answer)), Bool("default", by_default)});
}

}  // namespace quillo
