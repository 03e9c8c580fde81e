#pragma once
// The one boundary between the engine and the machine it runs on. The engine
// reacts to the messages the platform delivers (message.h) and calls only the
// services declared here; two backends implement them: the SDL window and the
// headless runner with its virtual clock.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message.h"
#include "platform/note.h"
#include "platform/surface.h"

namespace quillo {

// Message box styles and answers, with the old platform's values.
namespace mb {
constexpr uint32_t kOk = 0x00;
constexpr uint32_t kYesNo = 0x04;
constexpr uint32_t kButtonsMask = 0x0F;
constexpr uint32_t kIconStop = 0x10;
constexpr uint32_t kIconQuestion = 0x20;
constexpr uint32_t kIconWarning = 0x30;
constexpr uint32_t kIconInformation = 0x40;
constexpr uint32_t kIconMask = 0xF0;
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
}  // namespace mb

struct CalendarTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 Sunday
};

// The largest file the file service reads whole; bigger files fail to open.
constexpr size_t kMaxFileBytes = 64u << 20;

// What a file replacement came to. Whenever it fails, the old file is as it was.
enum class ReplaceResult : uint8_t {
  kReplaced,    // the file holds the new bytes
  kNotCreated,  // the temporary file beside it could not be created
  kNotWritten,  // writing, flushing or renaming it failed
};

// A menu item, or with `items` a submenu. Texts are Shift-JIS.
struct MenuItem {
  uint32_t id = 0;
  std::string text;
  std::vector<MenuItem> items;
  bool grayed = false;
  bool checked = false;
};

struct Icon;

struct WindowSpec {
  std::string class_name;      // the name the desktop knows the window by
  std::string title;           // Shift-JIS
  const Icon* icon = nullptr;  // the program's icon
  bool caption = true;         // false: a pop-up window without caption or menu bar
  std::vector<MenuItem> menu;  // the menu bar (only with a caption); empty: none
};

struct DisplayMetrics {
  int full_screen_client_height = 0;  // the client height a full-screen window would get
  int caption_height = 0;
};

struct Point {
  int x = 0;
  int y = 0;
};

struct FontSpec {
  int height = 16;
  int width = 8;
  int weight = 400;
  bool fixed_pitch = false;
  std::string face;  // Shift-JIS
};

// A 32x32 picture with its mask: pixels 0xAARRGGBB, alpha 0 transparent.
struct Icon {
  uint32_t pixels[32 * 32] = {};
};

// Wave sound flags, with the old platform's values.
namespace snd {
constexpr uint32_t kSync = 0x0000;
constexpr uint32_t kAsync = 0x0001;
constexpr uint32_t kNoDefault = 0x0002;
constexpr uint32_t kLoop = 0x0008;
// Our own: the sound is a voice and plays at the voice volume (others at the
// effects volume). The trace writes the old flags and "voice" beside them.
constexpr uint32_t kVoice = 0x80000000;
}  // namespace snd

// The player's settings that the old configuration file has no room for.
constexpr int kMinHistoryPages = 200;
constexpr int kMaxHistoryPages = 2000;
constexpr int kMinAutoSpeed = 1;
constexpr int kMaxAutoSpeed = 10;
constexpr int kMaxTextSpeed = 10;  // 0: a page appears at once
struct PlayerSettings {
  int music_volume = 100;  // percent
  int voice_volume = 100;
  int effects_volume = 100;
  int window_scale = 0;  // the window shows the picture this many times its size; 0: as large as fits
  bool fullscreen = false;
  int history_pages = kMinHistoryPages;  // pages the text history keeps
  int auto_speed = 5;                    // auto-advance: 1 waits longest, 10 shortest
  bool auto_advance = false;             // auto-advance is on (for this run: never kept)
  std::string font;                      // the font file text is drawn in; empty: the installed Japanese gothic
  bool ask_on_close = true;              // the window's close button asks as "終了" does while a scenario plays
  int text_speed = 0;          // a page's characters appear one after another: 1 slowest, 10 fastest; 0 all at once
  bool menu_bar_hides = true;  // in full screen the menu bar waits at the top edge for the pointer
  bool skip_unread = false;    // skipping passes pages not read yet too
  bool arrow_focus = true;     // on a screen with entries the arrows (the d-pad) move from entry to entry
  // The picture only at whole scales, letterboxed; else it fills the window with sharp edges.
  bool whole_scale = false;
  bool high_contrast = false;      // the message window's text on an opaque dark panel
  bool large_history = false;      // the text history in a font half as large again
  bool self_voicing = false;       // the speech service reads the pages, the choices and the screens aloud (V)
  bool read_voiced_pages = false;  // self-voicing also reads a page that comes with its own voice
  bool sharp_text = true;          // a window larger than the picture draws the text from the font at its own size
  bool operator==(const PlayerSettings&) const = default;
};

// A page of the text history, as it was shown.
struct HistoryPage {
  std::vector<std::string> lines;  // Shift-JIS, as drawn (the hero's name in place of its marker)
  std::vector<uint32_t> colours;   // each line's colour, XRGB
  uint32_t shadow = 0;             // the shadow's colour, XRGB
  std::string voice;               // the voice played with the page, as the wave service was given it; empty: none
  bool read_before = false;        // the player had read the page in an earlier run
  bool can_return = false;         // the game can go back to this page: the history offers "return here" beside it
};

// A slot as the save and load screen lists it; texts are Shift-JIS.
struct SlotListing {
  enum class State : uint8_t { kEmpty, kGame, kDamaged };
  int number = 0;  // 0-4: the five slots of the menus; 5 and on: the slots beside them
  State state = State::kEmpty;
  std::string when;                  // the date and time it was saved ("2026-12-19 08:31"); empty: not known
  std::string title;                 // the scenario's title
  std::string first_line;            // the first line of the page it was saved at; empty: not known
  std::optional<Surface> thumbnail;  // the picture when it was saved, scaled down; none: not known
};

// What the player did on the save and load screen.
struct SlotChoice {
  enum class Kind : uint8_t { kClose, kSave, kLoad, kDelete };
  Kind kind = Kind::kClose;
  int slot = -1;  // a listed slot's number
};

// A running timer as it stands: its id, its period and the milliseconds
// until its next tick (0: a tick is due).
struct TimerState {
  uint32_t id = 0;
  uint32_t period_ms = 0;
  uint32_t next_ms = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- Start
  virtual DisplayMetrics Display() = 0;
  // Creates the main window: its create message runs at once (the engine's
  // start-up); then the window is shown, gets the focus and is painted.
  virtual void CreateMainWindow(const WindowSpec& spec, WindowProcFn proc) = 0;

  // ---- The window's life
  // Queues a close request behind the messages already waiting.
  virtual void PostClose() = 0;
  // Handles a close request at once, inside the caller. By default the window
  // is destroyed: the destroy message has run when this returns. The caller
  // goes on normally; afterwards no message is delivered.
  virtual void SendClose() = 0;
  // Ends the message loop once the current message has been handled.
  virtual void PostQuit(int code) = 0;
  // False once the window is destroyed; drawing and timer calls then do nothing.
  virtual bool WindowAlive() const = 0;
  // Whether the window's close button asks first: while no dialog is open it
  // then comes as a CloseButton message instead of a close request. A close
  // signal, and the button with a dialog open, still close at once.
  virtual void SetCloseButtonAsks(bool asks) = 0;

  // ---- Timers: one per id
  // Starts timer `id`, replacing a running one; the period counts from now and
  // a period under 10 ms counts as 10 ms. At most one tick of an id is ever
  // pending, and ticks missed while a handler ran are dropped. False when the
  // window is gone.
  virtual bool SetTimer(uint32_t id, uint32_t ms) = 0;
  // Stops timer `id`, dropping a tick not yet delivered. False when it was not running.
  virtual bool KillTimer(uint32_t id) = 0;
  // The running timers, in the order they were started (which breaks ties
  // between ticks due at the same time).
  virtual std::vector<TimerState> RunningTimers() const = 0;
  // Starts timer `id` as SetTimer does, but its first tick comes `first_ms`
  // from now (0: at once) and the period counts from there.
  virtual bool SetTimerAfter(uint32_t id, uint32_t ms, uint32_t first_ms) = 0;

  // ---- Dialogs
  // A modal message box; text and caption are Shift-JIS, "\n" breaks lines.
  // While it is open, paint and timer messages still reach the window
  // procedure and input does not. Returns mb::kIdOk, kIdYes or kIdNo.
  virtual int MessageBox(std::string_view text, std::string_view caption, uint32_t style) = 0;

  // ---- Menus
  // Grays and disables (or enables) a menu bar item.
  virtual void EnableMenuItem(uint32_t id, bool enabled) = 0;
  virtual void CheckMenuItem(uint32_t id, bool checked) = 0;
  // Shows a pop-up menu with its right edge at the client point, modal like a
  // message box; it returns when the menu closes, and a chosen item then
  // arrives as a command message.
  virtual void TrackPopupMenu(const std::vector<MenuItem>& items, int x, int y) = 0;

  // ---- The pointer, in client coordinates
  virtual void ShowArrowPointer() = 0;
  virtual Point PointerPos() = 0;
  virtual void SetPointerPos(int x, int y) = 0;
  // Draws an icon into the window surface with its top-left corner at (x, y).
  virtual void DrawIcon(const Icon& icon, int x, int y) = 0;
  // False hides the system pointer over the picture while the engine draws a
  // pointer of its own there; true shows it again. Menus and dialogs always show it.
  virtual void ShowSystemPointer(bool shown) = 0;

  // ---- Music: a small media command interpreter. Commands are "open
  // FILE", "play FILE notify", "stop FILE", "close FILE" and "seek FILE to
  // start"; FILE may carry the current folder in front ("FOLDER\\NAME") or
  // not, and names the same piece either way. A play that asked for notify
  // posts the music-notify message when it ends, or when it is stopped or
  // replaced. No answer comes back.
  virtual void MediaCommand(std::string_view command) = 0;
  // The current folder, as the media commands name it.
  virtual std::string CurrentDirectory() = 0;

  // ---- Wave sound: one sound at a time
  // Plays a wave file (snd flags); kSync returns when it has played. True
  // when the file could be played.
  virtual bool PlayWave(std::string_view name, uint32_t flags) = 0;
  virtual void StopWave() = 0;

  // ---- Fonts and text
  // A font for text drawing; 0 when none can be made.
  virtual int CreateFont(const FontSpec& spec) = 0;
  virtual bool DeleteFont(int font) = 0;
  // Draws Shift-JIS text into `target` (the window surface or a picture of
  // the engine's) with the top-left corner of its first character cell at
  // (x, y), in an XRGB colour, leaving the background as it was. A two-byte
  // character takes twice the font's width, a one-byte character once.
  virtual void DrawText(Surface& target, int font, int x, int y, std::string_view sjis, uint32_t xrgb) = 0;

  // ---- Text files written line by line (the debug log); 0: not opened
  virtual int OpenTextFile(std::string_view name, std::string_view mode) = 0;
  virtual void WriteTextFile(int file, std::string_view bytes) = 0;
  virtual void CloseTextFile(int file) = 0;

  // ---- Clock
  // Milliseconds since the program started, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
  // Calendar time in whole seconds since 1970-01-01 00:00 UTC.
  virtual int64_t CalendarSeconds() = 0;
  virtual CalendarTime LocalTime() = 0;

  // ---- Files. Names use `\` or `/` between folders and match every
  // component in any letter case; relative names start at the game folder.
  // A name outside the game folder and the player's folders opens nothing.
  // The player's folder prefixes (the saves' and logs', the voices'), taken
  // from the command line: names that start with one lie inside its folder.
  virtual void SetPlayerFolders(const std::vector<std::string>& prefixes) = 0;
  // Reads a whole file (at most kMaxFileBytes). `mode` is the mode the
  // engine would have opened it with; it does not change what is read.
  virtual bool ReadFile(std::string_view name, std::string_view mode, std::vector<uint8_t>& out) = 0;
  // Reads the first `most` bytes of a file (all of a shorter one), whatever
  // its length: a record of a fixed size is read this way, so a file grown
  // past kMaxFileBytes still gives its record.
  virtual bool ReadFileStart(std::string_view name, std::string_view mode, size_t most, std::vector<uint8_t>& out) = 0;
  // Creates or replaces a file with exactly these bytes, atomically: readers
  // see the old file or the whole new one, never a part.
  virtual ReplaceResult ReplaceFile(std::string_view name, const void* data, size_t size) = 0;
  virtual std::optional<uint64_t> FileSize(std::string_view name) = 0;

  // ---- The window surface: 640x480 XRGB, drawn by the engine
  virtual Surface& WindowSurface() = 0;
  // Adds a rectangle (or, with null, the whole client area) to the update
  // region; a paint message follows once the queue is empty.
  virtual void Invalidate(const Rect* rect) = 0;
  // Shows the window surface now (the backend also does this after each message).
  virtual void Present() = 0;
  // One step of a transition: shows the window surface and waits until
  // `micros` microseconds have passed since the previous step, so the effect
  // takes the time it took on the machines it was written for.
  virtual void PresentAndPace(uint32_t micros) = 0;

  // ---- Additions of our own, for players of today (the old window had none)
  // The text history over the dimmed picture, newest page at the bottom,
  // drawn with `font`; modal like a message box (paint and timer messages
  // go on, input does not reach the window procedure). Clicking a page with
  // a voice plays the voice again. Returns when the player closes it: with
  // the index of a page marked can_return when the player chose "return
  // here" beside it, otherwise with nothing.
  virtual std::optional<size_t> ShowHistory(const std::vector<HistoryPage>& pages, const FontSpec& font) = 0;
  // The settings panel, modal like a message box; returns when it closes,
  // with `settings` as the player left them. Volumes and the window's size
  // change while it is open.
  virtual void SettingsPanel(PlayerSettings& settings) = 0;
  // Applies the volumes and the window's scale and full screen at once.
  virtual void ApplySettings(const PlayerSettings& settings) = 0;
  // Shows (or hides) the small mark in a corner of the window that says auto-advance is on.
  virtual void ShowAutoAdvanceMark(bool shown) = 0;
  // Shows (or hides) the small mark in a corner of the window that says skipping runs.
  virtual void ShowSkipMark(bool shown) = 0;
  // The save and load screen over the picture, modal like a message box,
  // listing `slots`; saving is offered when `can_save`, loading when
  // `can_load`. Returns the first thing the player chose (closing it:
  // kClose); what follows (a question, the save) is the caller's.
  virtual SlotChoice SlotScreen(const std::vector<SlotListing>& slots, bool can_save, bool can_load) = 0;
  // A short notice in the window (Shift-JIS), shown for about two seconds
  // while the game goes on.
  virtual void ShowNotice(std::string_view text) = 0;
  // Makes a folder for the engine's own files, and those above it that are
  // missing; true when it stands.
  virtual bool MakeFolder(std::string_view name) = 0;
  // Removes a file; true when none stands at the name afterwards.
  virtual bool RemoveFile(std::string_view name) = 0;
  // Milliseconds left of the wave sound that plays on (kAsync); nothing when none plays.
  virtual std::optional<uint32_t> WaveRemaining() = 0;

  // Says Shift-JIS text aloud, in Japanese, through the desktop's speech
  // service, replacing whatever is being said; returns at once. Without the
  // service nothing is said (the player hears why once, on the terminal).
  virtual void Speak(std::string_view sjis) = 0;
  // Stops what is being said.
  virtual void StopSpeaking() = 0;
  // Whether the platform's own menus and dialogs (the menu bar, the pop-up
  // menu, a message box's buttons, the save and load screen's slots) say
  // their items as the pointer or the keys reach them; off at the start.
  virtual void SetSelfVoicing(bool on) = 0;

  // A line for the player on the terminal (stderr): UTF-8, without its line end.
  virtual void TellPlayer(std::string_view line) = 0;

  // ---- Notes: what the engine did, for the trace and for authors
  // (NotImplemented, Refused, Page, ...).
  virtual void Note(std::string_view call, NoteFields fields) = 0;
};

}  // namespace quillo
