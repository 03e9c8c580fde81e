#include "app/headless_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/warp.h"
#include "core/bytes.h"
#include "core/engine.h"
#include "platform/close_signals.h"
#include "platform/codec.h"
#include "platform/file_store.h"
#include "platform/file_watch.h"
#include "platform/font_lookup.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/input_script.h"
#include "platform/png.h"
#include "reader/script_file.h"
#include "shell/entry.h"
#include "shell/lifecycle.h"
#include "shell/state_dump.h"

namespace quillo {
namespace {

// Pause between the runner's own clicks when it plays by itself.
constexpr uint64_t kAutoplayPause = 100;

// The engine waits for input when its step timer is stopped, or while a
// modal view (the text history) holds it.
bool WaitingForInput(const Engine& e, const HeadlessPlatform& p) {
  return e.script.ActiveTimer == 0 || p.modal_depth() > 0;
}

// Where the runner clicks when it plays by itself: in the middle of the
// window, or, while a choice menu waits, so that the menus' point of the
// pointer (15 right, 8 down) lands in the middle of the first entry.
Point AutoplayPoint(const Engine& e) {
  Point p{kScreenWidth / 2, kScreenHeight / 2};
  if (e.core.EngineMode == mode::kNameInput) {
    p = Point{555, 420};  // the name input's end button, which the middle misses
  } else if (e.choice.MenuCount > 0) {
    const MenuEntry& m = e.script.menutbl[0];
    p.x = static_cast<int>((int64_t{m.left} + m.right) / 2 - 15);
    p.y = static_cast<int>((int64_t{m.top} + m.bottom) / 2 - 8);
  }
  p.x = std::clamp(p.x, 0, kScreenWidth - 1);
  p.y = std::clamp(p.y, 0, kScreenHeight - 1);
  return p;
}

// The process's resident memory now and at its highest, in KiB, as the
// kernel counts it (/proc/self/status); -1 where it does not say.
struct ResidentMemory {
  int64_t rss_kb = -1;
  int64_t hwm_kb = -1;
};

ResidentMemory ReadResidentMemory() {
  ResidentMemory m;
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    long long kb = 0;
    if (std::sscanf(line.c_str(), "VmRSS: %lld kB", &kb) == 1) m.rss_kb = kb;
    if (std::sscanf(line.c_str(), "VmHWM: %lld kB", &kb) == 1) m.hwm_kb = kb;
  }
  return m;
}

// Reads the input script: a regular file of at most kMaxInputScriptBytes,
// opened without waiting (a named pipe or a device is refused, never read).
// Empty, or what is wrong in the words the player reads.
std::string ReadInputScript(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "cannot read the input script " + path;
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0)
    why = "cannot read the input script " + path;
  else if (!S_ISREG(st.st_mode))
    why = "the input script " + path + " is no regular file";
  else if (static_cast<uint64_t>(st.st_size) > kMaxInputScriptBytes)
    why = "the input script " + path + " is over 16 MiB";
  ::close(fd);
  if (!why.empty()) return why;
  std::vector<uint8_t> bytes;
  DiskFileStore disk;
  if (!disk.Read(path, bytes, kMaxInputScriptBytes)) return "cannot read the input script " + path;
  text.assign(bytes.begin(), bytes.end());
  return {};
}

// A private folder of its own under $TMPDIR (or /tmp), removed with all it
// holds when the run ends.
class ScratchFolder {
 public:
  ScratchFolder() = default;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Makes it; false when it cannot be made.
  bool Make() {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillo-autoplay-XXXXXX";
    if (!::mkdtemp(name.data())) return false;
    path_ = name;
    return true;
  }
  // The folder prefix that names it from the game folder `root`: relative,
  // as a player gives one, or absolute where that would not fit the field.
  std::string PrefixFrom(const std::string& root) const {
    std::error_code ec;
    std::filesystem::path game = std::filesystem::canonical(root.empty() ? "." : root, ec);
    std::string relative = ec ? std::string() : std::filesystem::relative(path_, game, ec).string();
    if (ec || relative.empty() || relative.size() + 1 >= kDirSize) return path_ + "/";
    return relative + "/";
  }

 private:
  std::string path_;
};

class Run {
 public:
  Run(const HeadlessOptions& o, std::string base_dir, WarpRequest warp)
      : options_(o), base_dir_(std::move(base_dir)), warp_(std::move(warp)), files_(o.root), platform_(files_, trace_) {
    files_.SweepStaleTemporaries(o.holds_lock);
  }

  bool Start(std::ostream& err) {
    if (!options_.trace_file.empty() && !trace_.OpenFile(options_.trace_file, true)) {
      err << "quillo: cannot write the trace file " << options_.trace_file << "\n";
      return false;
    }
    trace_.KeepLines(false);
    platform_.SetTimeLimit(options_.max_ms);
    engine_ = std::make_unique<Engine>(platform_);
    // A modal view that waits for input takes the script's next action.
    err_ = &err;
    platform_.SetModalInput([this] { return NextAction(*err_); });
    RequestWarp(*engine_, warp_);
    OpenMainWindow(*engine_, options_.command_line, options_.settings, base_dir_);
    platform_.Pump();
    if (options_.watch && !watch_.Start(options_.root.empty() ? "." : options_.root.c_str())) {
      err << "quillo: cannot watch the game folder: --watch reloads nothing\n";
    }
    if (options_.verbose) err << FontLine(CurrentFont()) << "\n";
    return true;
  }

  bool Over() const {
    return !platform_.WindowAlive() || platform_.quit() || platform_.stuck() || platform_.now() >= options_.max_ms;
  }

  // The input script's actions, taken one after the other by the run and by
  // a modal view that waits inside it.
  void SetScript(const InputScript* script) { script_ = script; }
  bool NextAction(std::ostream& err) {
    if (!script_ || next_ >= script_->actions.size() || Over()) return false;
    Do(script_->actions[next_++], err);
    return true;
  }

  void Do(const InputAction& a, std::ostream& err) {
    using K = InputAction::Kind;
    auto input = [&](MsgKind kind, uint32_t w, uint32_t l) { platform_.PostInput(Message{kind, w, l}); };
    // --watch: a script or picture changed since the last action reloads
    // the game before this one.
    if (watch_.TakeChanges()) {
      input(MsgKind::Reload, 0, 0);
      platform_.Pump();
    }
    switch (a.kind) {
      case K::Wait: platform_.Advance(std::min<uint64_t>(a.ms, options_.max_ms - platform_.now())); return;
      case K::Move: input(MsgKind::MouseMove, 0, PackPoint(a.x, a.y)); break;
      case K::Click:
        input(MsgKind::MouseMove, 0, PackPoint(a.x, a.y));
        input(MsgKind::LButtonDown, 1, PackPoint(a.x, a.y));
        input(MsgKind::LButtonUp, 0, PackPoint(a.x, a.y));
        break;
      case K::RClick:
        input(MsgKind::MouseMove, 0, PackPoint(a.x, a.y));
        input(MsgKind::RButtonDown, 2, PackPoint(a.x, a.y));
        input(MsgKind::RButtonUp, 0, PackPoint(a.x, a.y));
        break;
      case K::Key:
        if (PadButton(a.key, true)) {
          PadButton(a.key, false);
          break;
        }
        input(MsgKind::KeyDown, a.key, 1);
        input(MsgKind::KeyUp, a.key, 0xC0000001u);
        break;
      case K::Wheel: {
        Point p = platform_.PointerPos();
        input(MsgKind::MouseWheel, static_cast<uint32_t>(a.delta), PackPoint(p.x, p.y));
        break;
      }
      case K::KeyDown:
        if (!PadButton(a.key, true)) input(MsgKind::KeyDown, a.key, 1);
        break;
      case K::KeyUp:
        if (!PadButton(a.key, false)) input(MsgKind::KeyUp, a.key, 0xC0000001u);
        break;
      case K::Answer: platform_.QueueAnswer(a.answer, a.ms); return;
      case K::Choose: platform_.QueueChoice(a.choice, a.ms); return;
      case K::Slots:
        platform_.QueueSlotChoice(SlotChoice{static_cast<SlotChoice::Kind>(a.slot_action), a.slot});
        return;
      case K::Command: platform_.ChooseMenuBarItem(a.command); break;
      case K::Focus: input(a.on ? MsgKind::SetFocus : MsgKind::KillFocus, 0, 0); break;
      case K::MusicEnd: platform_.MusicReachedEnd(); break;
      case K::Screenshot: {
        std::vector<uint8_t> png = EncodePng(platform_.ShownSurface());
        std::string path = a.file;
        if (!options_.output_dir.empty() && !path.empty() && path[0] != '/') path = options_.output_dir + "/" + path;
        bool ok = !png.empty() && WriteNamedFile(path, png.data(), png.size());
        platform_.Note("Screenshot", {Utf8("file", a.file), Bool("ok", ok)});
        if (!ok) {
          err << "quillo: input line " << a.line << ": cannot write the screenshot " << EscapedForTerminal(a.file)
              << "\n";
          output_failed_ = true;
        }
        return;
      }
      case K::UntilIdle: UntilIdle(); return;
      case K::Memory: {
        ResidentMemory m = ReadResidentMemory();
        platform_.Note("Memory", {Int("rss_kb", m.rss_kb), Int("hwm_kb", m.hwm_kb)});
        return;
      }
      case K::Quit:
        quit_ = true;
        platform_.PostClose();
        break;
      case K::CloseButton: platform_.PressCloseButton(); break;
      case K::Reload: input(MsgKind::Reload, 0, 0); break;
    }
    platform_.Pump();
  }

  // The controller's A and B as the window has them: A the left button at
  // the pointer (in an open message box its own key), B Esc. False for any
  // other key.
  bool PadButton(uint32_t key, bool down) {
    Point p = platform_.PointerPos();
    if (key == vk::kGamepadA && platform_.modal_depth() > 0) {
      platform_.PostInput(Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, key, down ? 1u : 0xC0000001u});
    } else if (key == vk::kGamepadA) {
      platform_.PostInput(
          Message{down ? MsgKind::LButtonDown : MsgKind::LButtonUp, down ? 1u : 0u, PackPoint(p.x, p.y)});
    } else if (key == vk::kGamepadB) {
      platform_.PostInput(Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, vk::kEscape, down ? 1u : 0xC0000001u});
    } else {
      return false;
    }
    return true;
  }

  // The simple rule: click in the middle of the window. On the title
  // screens: start each scenario not yet finished, in button order, then
  // leave through the pop-up menu's exit.
  InputAction AutoplayAction() {
    const Engine& e = *engine_;
    InputAction a;
    a.kind = InputAction::Kind::Click;
    Point at = AutoplayPoint(e);
    a.x = at.x;
    a.y = at.y;
    // The start screen's buttons, top to bottom: their scenarios and middles.
    static constexpr int kButtonScenario[5] = {3, 0, 4, 1, 2};
    static constexpr int kButtonY[5] = {79, 159, 240, 320, 400};
    int unfinished = -1;
    for (int b = 0; b < 5 && unfinished < 0; ++b) {
      if (e.flag.EndFlags[kButtonScenario[b]] == 0) unfinished = b;
    }
    // Played round and round: every scenario again, button after button.
    bool again = unfinished < 0 && options_.autoplay_loop;
    switch (e.core.EngineMode) {
      case mode::kMainMenu:
        if (unfinished >= 0 || again) {
          a.y = 127;  // start
        } else {
          a.kind = InputAction::Kind::RClick;
          platform_.QueueChoice(40016);  // the exit, answered yes
          platform_.QueueAnswer(mb::kIdYes);
        }
        break;
      case mode::kStartSelect:
        if (unfinished >= 0)
          a.y = kButtonY[unfinished];
        else if (again)
          a.y = kButtonY[rounds_++ % 5];
        else
          a.kind = InputAction::Kind::RClick;  // back to the top
        break;
      case mode::kLoadSelect: a.kind = InputAction::Kind::RClick; break;
      case mode::kBonusSelect: a.y = 410; break;  // the back button
      default: break;
    }
    return a;
  }

  void UntilIdle() {
    while (!Over() && !WaitingForInput(*engine_, platform_)) {
      if (!platform_.AdvanceToNextTick(options_.max_ms)) break;
    }
  }

  void Finish(std::ostream& err) {
    if (options_.autoplay || options_.autoplay_loop) {
      while (!Over()) {
        UntilIdle();
        if (Over()) break;
        Do(AutoplayAction(), err);
        platform_.Advance(std::min<uint64_t>(kAutoplayPause, options_.max_ms - platform_.now()));
      }
    } else {
      while (!Over() && platform_.AdvanceToNextTick(options_.max_ms)) {
      }
      // Nothing falls due before the limit: the run still lasts until it.
      if (!Over()) platform_.Advance(options_.max_ms - platform_.now());
    }
  }

  std::string Ended() const {
    if (platform_.stuck()) return "stuck";
    if (quit_ && !platform_.WindowAlive()) return "quit";
    if (!platform_.WindowAlive()) return trace_.Count("Fatal") > 0 ? "fatal" : "closed";
    return "max-ms";
  }

  // The files the run leaves: the state dump and the trace. False (with
  // the reason said) when one could not be written whole, or a screenshot
  // could not be.
  bool WriteOutputs(std::ostream& err) {
    bool ok = !output_failed_;
    if (!options_.state_file.empty()) {
      std::string state = DumpState(*engine_) + "\n";
      if (!WriteNamedFile(options_.state_file, state.data(), state.size())) {
        err << "quillo: cannot write the state file " << options_.state_file << "\n";
        ok = false;
      }
    }
    if (!options_.trace_file.empty() && !trace_.CloseFile()) {
      err << "quillo: cannot write the trace file " << options_.trace_file << "\n";
      ok = false;
    }
    return ok;
  }

  void Summary(std::ostream& out) const {
    const Engine& e = *engine_;
    std::string ended = Ended();
    out << "quillo: headless run ended after " << platform_.now() << " ms of virtual time: ";
    bool by_signal = platform_.closing() && PendingCloseSignal() != 0;
    if (ended == "closed" && by_signal)
      out << CloseSignalName(PendingCloseSignal()) << " closed the window";
    else if (ended == "closed")
      out << "the window closed";
    else if (ended == "fatal")
      out << "a fatal message closed the window";
    else if (ended == "quit")
      out << "the input script quit";
    else if (ended == "stuck")
      out << "the engine kept handling messages without the clock moving";
    else
      out << "the time limit was reached";
    out << "\n  script " << SjisToUtf8(FieldText(e.script.CurrentScript)) << ", " << trace_.Count("Page")
        << " text pages, " << trace_.Count("MessageBox") << " message boxes, " << trace_.Count("Refused")
        << " refused requests\n";
    if (!trace_.not_implemented().empty()) {
      out << "  not built yet:";
      for (const auto& [name, count] : trace_.not_implemented()) out << " " << name << " (" << count << ")";
      out << "\n";
    }
  }

  uint64_t now() const { return platform_.now(); }

 private:
  const HeadlessOptions& options_;
  std::string base_dir_;  // not empty: the folder prefix in place of the command line's
  WarpRequest warp_;      // checked
  DiskFileStore files_;
  Trace trace_;
  HeadlessPlatform platform_;
  FileWatch watch_;
  std::unique_ptr<Engine> engine_;
  const InputScript* script_ = nullptr;
  std::ostream* err_ = nullptr;
  size_t next_ = 0;
  bool quit_ = false;
  bool output_failed_ = false;
  uint64_t rounds_ = 0;  // scenarios started again by the looping autoplay
};

}  // namespace

bool PlaysInScratchFolder(const HeadlessOptions& options) {
  return (options.autoplay || options.autoplay_loop) && !NamesFolderPrefix(options.command_line);
}

HeadlessResult RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  HeadlessResult result;
  InputScript script;
  if (!options.input_file.empty()) {
    std::string text;
    if (std::string why = ReadInputScript(options.input_file, text); !why.empty()) {
      err << "quillo: " << why << "\n";
      result.exit_code = 2;
      return result;
    }
    script = ParseInputScript(text);
    if (!script.error.empty()) {
      err << "quillo: " << script.error << "\n";
      result.exit_code = 2;
      return result;
    }
  }
  WarpRequest warp = options.warp;
  if (std::string why = CheckWarp(options.root, warp); !why.empty()) {
    err << "quillo: " << why << "\n";
    result.exit_code = 2;
    return result;
  }
  // Playing by itself, the run never reads or changes the player's own
  // configuration and saves: it starts afresh in a scratch folder, unless
  // the command line names where they go.
  ScratchFolder scratch;
  std::string base_dir;
  if (PlaysInScratchFolder(options)) {
    if (!scratch.Make()) {
      err << "quillo: cannot make a scratch folder for autoplay\n";
      result.exit_code = 2;
      return result;
    }
    base_dir = scratch.PrefixFrom(options.root);
  }
  Run run(options, base_dir, std::move(warp));
  if (!run.Start(err)) {
    result.exit_code = 2;
    return result;
  }
  run.SetScript(&script);
  while (run.NextAction(err)) {
  }
  run.Finish(err);
  result.ended = run.Ended();
  if (result.ended == "fatal") result.exit_code = 1;
  if (!run.WriteOutputs(err)) result.exit_code = 2;
  run.Summary(out);
  result.virtual_ms = run.now();
  return result;
}

}  // namespace quillo
