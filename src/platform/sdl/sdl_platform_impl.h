#pragma once
// What the files of the SDL backend share and no one else sees: the
// backend's state (SdlPlatform::Impl) and its constants. The files split the
// backend by concern: sdl_platform.cpp opens it, holds the clock and the
// sound; sdl_window.cpp creates and sizes the window and holds the pointer;
// sdl_input.cpp takes the events, routes the keys to the open view and reads
// the game controllers; sdl_present.cpp draws, presents and saves
// screenshots; sdl_modal.cpp runs the loops of the message box, the pop-up
// menu, the history and the settings panel.

#include <SDL.h>
#include <imgui.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/close_signals.h"
#include "platform/file_watch.h"
#include "platform/history_view.h"
#include "platform/sdl/device_watch.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui.h"
#include "platform/sdl/speech.h"
#include "platform/sdl/x11_send.h"
#include "platform/slot_view.h"

namespace quillo {

// The caption's height as window managers usually draw it; SDL cannot tell
// it before a window exists.
inline constexpr int kCaptionHeight = 28;
// How long the loop keeps drawing after UI input, so menus settle.
inline constexpr int kSettleFrames = 2;

// Game controllers: how often they are read while one is connected, how
// long after a device appears the loop looks for it, the stick's dead zone,
// and the pointer's speed in picture heights a second (full stick, d-pad).
inline constexpr int kControllerMillis = 50;
inline constexpr int kControllerMovingMillis = 16;
inline constexpr uint64_t kHotplugMillis = 3000;
inline constexpr int kStickDeadZone = 8000;
inline constexpr double kStickSpeed = 0.9;
inline constexpr double kPadSpeed = 0.45;
inline constexpr int kTriggerDown = 24000;
inline constexpr int kTriggerUp = 8000;
inline constexpr uint64_t kCtrlRepeatMillis = 200;
// A held d-pad button repeats as a held key does: after this long, then at this pace.
inline constexpr uint64_t kDpadRepeatDelayMillis = 400;
inline constexpr uint64_t kDpadRepeatMillis = 150;
// While a transition step or a sound played through holds the program, it
// looks this often for a close request, and sleeps no longer at a time.
inline constexpr uint64_t kCloseCheckMicros = 5000;
inline constexpr uint32_t kWaitSliceMillis = 10;

// The text history while it is open.
struct HistoryUi {
  HistoryUi(const std::vector<HistoryPage>& pages, int text_height) : view(pages, text_height) {}
  HistoryView view;
  bool closed = false;
  const char* how = "default";
  std::optional<size_t> chosen;  // the page whose "return here" was clicked
};

// The save and load screen while it is open, with the thumbnails of the
// page shown as textures (by the slot's index in the list).
struct SlotsUi {
  SlotsUi(const std::vector<SlotListing>& slots, bool can_save, bool can_load) : view(slots, can_save, can_load) {}
  SlotView view;
  std::optional<SlotChoice> chosen;
  std::map<int, SDL_Texture*> thumbnails;
};

// Every text the save and load screen shows of these slots, for the font.
std::string SlotScreenText(const std::vector<SlotListing>& slots);
// What the save and load screen shows of a slot, as self-voicing says it (UTF-8).
std::string SlotSpoken(const SlotListing& slot);

struct SdlPlatform::Impl {
  SdlOptions options;
  bool sdl_ready = false;
  bool imgui_ready = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Cursor* arrow = nullptr;
  bool hide_pointer = false;    // the engine draws its own pointer
  bool pointer_hidden = false;  // the system pointer is hidden now
  uint64_t start = 0;
  uint32_t raise_event = 0;
  std::string font_path;
  bool font_said = false;  // --verbose has named the font
  UiFont font;
  // The window surface as the texture last received it, to tell whether a
  // frame changed; not kept up to date while a transition presents every
  // step (each step changes the picture anyway).
  std::vector<uint32_t> shown;
  bool shown_valid = false;
  // SDL's software renderer draws into the window's own surface, which keeps
  // its pixels from one frame to the next.
  bool software = false;
  bool framed = false;  // a whole frame (menu bar and all) has been drawn
  // The software renderer on X11: the changed parts go to the server without
  // waiting for its answer (QUILLO_PRESENT_WAIT=1 keeps SDL's wait).
  X11Send x11_send;
  std::vector<Rect> changed_bands;  // the picture's rows that changed, band by band, as last compared
  int settle = kSettleFrames;
  bool menu = false;
  int menu_height = 0;
  // In full screen the menu bar hides until the pointer reaches the top
  // edge, over the top of the picture, and hides again once the pointer
  // has left it with no menu open.
  bool bar_hidden = false;
  bool bar_hides = true;  // the setting: it does so (else it stands above the picture as in a window)
  SDL_Rect game{0, 0, kScreenWidth, kScreenHeight};  // the picture's place in the window, at its final size
  // The setting: the picture only at whole scales, letterboxed (else it
  // fills the window at a fraction where no whole scale fits).
  bool whole_scale = false;
  int step = 0;                         // the whole scale below a fractional one (LayOutPicture); 0: copied straight
  SDL_Texture* step_texture = nullptr;  // the picture at that whole scale
  int step_texture_scale = 0;
  MessageBoxUi* box = nullptr;
  PopupUi* popup = nullptr;
  bool close_menu = false;      // Esc: the open drop-down of the menu bar closes
  bool swallow_esc_up = false;  // the release of an Esc that closed a menu stays with the menu
  // The pointer in window coordinates as its last event gave it: the menus
  // follow it (the global pointer state SDL polls can lag behind).
  bool pointer_known = false;
  ImVec2 pointer;
  uint64_t pace_target = 0;  // microseconds: when the current transition step ends
  uint64_t pace_last = 0;    // when the previous step was paced
  uint64_t last_present = 0;
  uint64_t close_checked = 0;     // when a held program last looked for a close request
  std::string title;              // the window's title, UTF-8
  uint64_t title_note_until = 0;  // the title shows a note until then (ms)
  std::string note;               // the same note, shown in the window itself meanwhile
  std::string screenshot_prefix;
  int screenshot_number = 0;
  uint32_t music_event = 0;
  uint32_t device_event = 0;
  uint32_t signal_event = 0;
  uint32_t reload_event = 0;
  FileWatch file_watch;                            // --watch: wakes the loop when a script or picture changes
  std::unique_ptr<CloseSignalWatch> signal_watch;  // wakes the loop when a close signal comes
  std::unique_ptr<SdlAudio> audio;
  SpeechClient speech;   // self-voicing: connected the first time something is said
  bool voicing = false;  // the menus and dialogs say the item the pointer or the keys reach
  std::string reached;   // the item said last so (UTF-8)
  // The text history, the settings panel and the auto-advance mark.
  HistoryUi* history = nullptr;
  int history_font = 0;
  // The height history_font was made with.
  int history_font_height = 0;
  Surface overlay;  // the history over the dimmed picture, as last drawn
  SettingsUi* settings_ui = nullptr;
  SlotsUi* slots_ui = nullptr;
  int slots_selected = 0;  // the slot chosen when the screen last closed
  bool auto_mark = false;
  bool skip_mark = false;
  int applied_scale = 0;  // the window scale last applied; 0: as large as fits
  // Game controllers, by instance id, and what their sticks and buttons hold.
  std::map<int32_t, SDL_GameController*> controllers;
  bool controllers_ready = false;
  DeviceWatch device_watch;
  uint64_t hotplug_until = 0;
  int stick_x = 0, stick_y = 0;
  bool dpad[4] = {};  // up, down, left, right
  // The program placed the pointer while the d-pad was held (it stepped to
  // an entry): the d-pad glides it no further until it is let go.
  bool dpad_pinned = false;
  int dpad_last = -1;  // the d-pad button pressed last and still held, which repeats
  uint64_t dpad_repeat_at = 0;
  bool trigger_held = false;
  bool left_trigger_held = false;
  uint64_t ctrl_repeat_at = 0;
  double move_fx = 0, move_fy = 0;
  uint64_t move_last = 0;
  // Where the controller has put the pointer (window pixels): warps reach
  // SDL's own idea of the pointer only with their motion events.
  bool moving = false;
  int move_x = 0, move_y = 0;
  SharpText sharp;  // the text drawn at the window's size (sdl_text.cpp)

  // Whether a drop-down of the menu bar or a pop-up menu is open.
  bool MenuOpen() const;
  bool Fullscreen() const { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  // The menu bar is drawn (and takes the pointer) now.
  bool MenuBarShown() const { return menu && !bar_hidden; }
  // The height kept for the menu bar above the picture: none in full screen.
  int MenuSpace() const { return menu && !(Fullscreen() && bar_hides) ? menu_height : 0; }
};

}  // namespace quillo
