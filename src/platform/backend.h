#pragma once
// What both backends share: the window's message order, the timers, the
// update region, the files, the menu bar's state and the trace. A backend
// adds its clock, its modal dialogs and how it waits.
//
// The order of delivery is the one a single-threaded window had:
//   1. queued input and posted messages, in arrival order;
//   2. then paint, when the update region is not empty;
//   3. then one timer tick, for the earliest due timer; repeat.
// A sent message runs at once inside the caller. Inside a modal dialog,
// paint and timer messages are delivered and input waits in the queue.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/file_store.h"
#include "platform/glyphs.h"
#include "platform/platform.h"
#include "platform/text_layer.h"
#include "platform/trace.h"
#include "platform/wave_file.h"

namespace quillo {

class Backend : public Platform {
 public:
  Backend(FileStore& files, Trace& trace);

  // ---- What a test or the runner may look at
  bool quit() const { return quit_; }
  int quit_code() const { return quit_code_; }
  // True when messages kept coming without the clock moving (a handler that
  // invalidates or posts on every delivery); the loop then gave up.
  bool stuck() const { return stuck_; }
  // True once a close request from outside (the window's close button, a
  // close signal) has come: the close waits in the queue, every modal loop
  // ends, and no transition or sound holds the program any longer.
  bool closing() const { return closing_; }
  bool TimerRunning(uint32_t id) const { return timers_.count(id) != 0; }
  // When the next tick falls due (a pending tick: its due time).
  std::optional<uint64_t> NextTick() const;
  const Rect& update_region() const { return update_; }
  const WindowSpec& window_spec() const { return spec_; }
  // A menu bar item by id, or null.
  const MenuItem* FindMenuItem(uint32_t id) const;

  // ---- Platform
  void CreateMainWindow(const WindowSpec& spec, WindowProcFn proc) override;
  void PostClose() override;
  void SendClose() override;
  void PostQuit(int code) override;
  bool WindowAlive() const override { return alive_; }
  void SetCloseButtonAsks(bool asks) override { close_button_asks_ = asks; }
  bool SetTimer(uint32_t id, uint32_t ms) override;
  bool KillTimer(uint32_t id) override;
  std::vector<TimerState> RunningTimers() const override;
  bool SetTimerAfter(uint32_t id, uint32_t ms, uint32_t first_ms) override;
  void EnableMenuItem(uint32_t id, bool enabled) override;
  void CheckMenuItem(uint32_t id, bool checked) override;
  void ShowArrowPointer() override;
  Point PointerPos() override { return pointer_; }
  void SetPointerPos(int x, int y) override;
  void DrawIcon(const Icon& icon, int x, int y) override;
  void ShowSystemPointer(bool shown) override;
  bool PlayWave(std::string_view name, uint32_t flags) override;
  void StopWave() override;
  int CreateFont(const FontSpec& spec) override;
  bool DeleteFont(int font) override;
  void DrawText(Surface& target, int font, int x, int y, std::string_view sjis, uint32_t xrgb) override;
  int OpenTextFile(std::string_view name, std::string_view mode) override;
  void WriteTextFile(int file, std::string_view bytes) override;
  void CloseTextFile(int file) override;
  void SetPlayerFolders(const std::vector<std::string>& prefixes) override { files_.SetPlayerFolders(prefixes); }
  bool ReadFile(std::string_view name, std::string_view mode, std::vector<uint8_t>& out) override;
  bool ReadFileStart(std::string_view name, std::string_view mode, size_t most, std::vector<uint8_t>& out) override;
  ReplaceResult ReplaceFile(std::string_view name, const void* data, size_t size) override;
  std::optional<uint64_t> FileSize(std::string_view name) override;
  bool MakeFolder(std::string_view name) override;
  bool RemoveFile(std::string_view name) override;
  Surface& WindowSurface() override { return surface_; }
  void Invalidate(const Rect* rect) override;
  void Note(std::string_view call, NoteFields fields) override { trace_.Write(Now(), call, fields); }
  void TellPlayer(std::string_view line) override;
  void Speak(std::string_view sjis) override;
  void StopSpeaking() override;
  void SetSelfVoicing(bool on) override;
  void MediaCommand(std::string_view command) override;
  void ApplySettings(const PlayerSettings& settings) override;
  void ShowAutoAdvanceMark(bool shown) override;
  void ShowSkipMark(bool shown) override;
  void ShowNotice(std::string_view text) override;
  std::string CurrentDirectory() override { return files_.Root(); }

  // The piece of music that plays now, if any (its key).
  std::optional<std::string> PlayingMusic() const;

 protected:
  // The backend's clock in milliseconds.
  virtual uint64_t Now() const = 0;
  // Called once the create message has run and the window is to be shown.
  virtual void ShowWindow() {}
  // Called when the window has been destroyed.
  virtual void WindowDestroyed() {}

  // The music player underneath the media commands. Open is false when the
  // file cannot be played; Play starts from the beginning or resumes.
  virtual bool PlayerOpen(const std::string& key, const std::string& host);
  virtual void PlayerPlay(const std::string& /*key*/, bool /*from_start*/) {}
  virtual void PlayerStop(const std::string& /*key*/) {}
  virtual void PlayerClose(const std::string& /*key*/) {}
  // The player reached the end of a piece.
  void MusicEnded(const std::string& key);
  // Reads and checks a wave file for the wave service, with its trace line:
  // its format when it is a playable wave file.
  std::optional<WaveFormat> ExamineWave(std::string_view name, uint32_t flags);
  // The trace line of a wave played: the old flags, and "voice" for a voice.
  void TraceWave(std::string_view name, uint32_t flags, bool ok);

  // A close request from outside: queued once, behind the messages already
  // waiting; from then on closing() holds.
  void RequestClose();
  // The window's close button: a CloseButton message when it asks first and
  // no dialog is open (`dialog_open`), else a close request.
  void CloseButtonPressed(bool dialog_open);
  bool CloseButtonAsks() const { return close_button_asks_; }
  // Takes a close signal that came (SIGTERM, SIGINT, SIGHUP) as a close
  // request, with its trace line; true when closing.
  bool TakeCloseSignal();

  // Queues an input message behind those already waiting.
  void PostInput(const Message& m);
  // A modal view's input: the first mouse or key message waiting, taken
  // from the queue; every other message stays where it is.
  std::optional<Message> TakeModalInput();
  // Whether a close request waits in the queue.
  bool CloseWaiting() const;
  // The release of a button or of Esc whose press closed a modal view goes
  // no further (a later press of it cancels this).
  void SwallowRelease(MsgKind kind, uint32_t key = 0);
  // The trace line of the save and load screen: what it listed and what the player chose.
  void TraceSlotScreen(const std::vector<SlotListing>& slots, bool can_save, bool can_load, const SlotChoice& choice,
                       bool by_default);
  // What a modal view's input did to the history, with its trace line.
  void TraceHistory(bool open, size_t pages, std::string_view how, int offset);
  GlyphRenderer& glyphs() { return glyphs_; }
  // Text drawn from now on is recorded in `layer` as well (null: no longer).
  void RecordTextInto(TextLayer* layer) { text_layer_ = layer; }
  // Delivers one message if one is due now; false when none was. `modal`
  // leaves the input queue alone.
  bool DeliverOne(bool modal);
  // Delivers until nothing is due now.
  void PumpLoop(bool modal);
  void Dispatch(const Message& m);
  void DestroyWindow();
  // Whether a delivered message is input the trace records.
  static bool IsInput(MsgKind kind);
  // The text of a message box's choice for the trace.
  static const char* AnswerName(int answer);
  void TraceMessageBox(std::string_view text, std::string_view caption, uint32_t style, int answer, bool by_default);
  // Whether `id` is an enabled item of the menu.
  static bool MenuHasEnabledItem(const std::vector<MenuItem>& items, uint32_t id);

  FileStore& files_;
  Trace& trace_;
  Surface surface_{kScreenWidth, kScreenHeight};
  Point pointer_{};
  int modal_depth_ = 0;
  bool arrow_focus_ = true;  // the arrows move a message box's focus (the player's setting)

 private:
  struct Timer {
    uint64_t period = 10;
    uint64_t next = 0;  // the next expiry on the timer's grid
    bool pending = false;
    uint64_t due = 0;    // the expiry that made the pending tick
    uint64_t order = 0;  // start order, to break ties
  };

  void Mature(uint64_t now);

  WindowProcFn proc_;
  WindowSpec spec_;
  std::deque<Message> queue_;
  std::map<uint32_t, Timer> timers_;
  std::map<int, std::string> text_files_;  // open text files: their host paths
  GlyphRenderer glyphs_;
  TextLayer* text_layer_ = nullptr;
  struct Piece {
    std::string host;  // the file, for the player's messages
    bool playing = false;
    bool notify = false;
    bool from_start = true;   // the next play starts at the beginning
    uint64_t played = 0;      // ms played from the beginning, before the current play
    uint64_t play_began = 0;  // when the current play began
  };
  std::map<std::string, Piece> pieces_;  // the open pieces of music, by key
  std::set<std::string> too_short_;      // pieces found to end at once (told once)
  void NotifyMusic(uint32_t code);
  Rect update_{};
  std::optional<std::pair<MsgKind, uint32_t>> swallow_;  // a release that goes no further
  uint64_t timer_order_ = 0;
  int next_text_file_ = 1;
  bool created_ = false;
  bool alive_ = false;
  bool destroying_ = false;
  bool quit_ = false;
  int quit_code_ = 0;
  bool stuck_ = false;
  bool closing_ = false;
  bool close_button_asks_ = false;  // the close button asks first (SetCloseButtonAsks)
  bool warned_no_font_ = false;

 protected:
  // The end of the run: nothing is delivered after this time.
  uint64_t limit_ = UINT64_MAX;
};

}  // namespace quillo
