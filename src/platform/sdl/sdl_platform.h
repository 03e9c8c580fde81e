#pragma once
// The SDL2 backend: the real window, scaled with its aspect kept, a menu bar,
// pop-up menus and message boxes drawn with Dear ImGui, and a message loop
// that waits on SDL's events until the next timer falls due. SDL types stay
// out of this header.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"

union SDL_Event;

namespace quillo {

class SingleInstance;

struct SdlOptions {
  std::string class_name = "quillo";  // the window class (WM_CLASS on X11)
  int scale = 0;                      // window scale; 0: the largest that fits the screen
  bool fullscreen = false;
  std::string soundfont = "/usr/share/sounds/sf2/default-GM.sf2";  // for MIDI music
  SingleInstance* instance = nullptr;                              // raise requests from later copies arrive here
  // How the window is presented: "auto" (a GPU renderer where there is a GPU
  // OpenGL, else SDL's software renderer), "software" or "gpu".
  std::string renderer = "auto";
  bool verbose = false;  // say on stderr how the window is presented
  bool watch = false;    // a changed script or picture of the game folder (the current folder) reloads the game
};

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU
// (Mesa's llvmpipe, softpipe and swrast, SwiftShader, ...).
bool IsCpuRasteriser(const std::string& gl_renderer);

// Where the 640x480 picture stands in the window, in window pixels, and how
// it gets there: `step` 0 copies it straight (nearest pixels), otherwise it
// is first scaled up `step` times with nearest pixels and then smoothly to
// its final size, so its edges stay sharp at any size.
struct PictureLayout {
  int x = 0, y = 0, w = 0, h = 0;
  int step = 0;
  bool operator==(const PictureLayout&) const = default;
};
// The picture as large as fits a window of `width` x `height` below
// `menu_space` pixels kept for the menu bar: at a whole scale where one fits
// exactly, otherwise (unless `whole_only`, which letterboxes it at the
// largest whole scale) at the fraction that fills the window's width or its
// height. A window smaller than the picture shows it shrunk.
PictureLayout LayOutPicture(int width, int height, int menu_space, bool whole_only);
// A window pixel to the picture's pixel under it; false outside the picture.
bool WindowToPicture(const PictureLayout& picture, int wx, int wy, int& cx, int& cy);

class SdlPlatform final : public Backend {
 public:
  SdlPlatform(FileStore& files, Trace& trace, const SdlOptions& options);
  ~SdlPlatform() override;

  // Opens the display; false with a line for the player in `error`.
  bool Open(std::string& error);
  // Runs the message loop until the quit message; returns its code.
  int Run();

  // ---- Platform
  DisplayMetrics Display() override;
  void CreateMainWindow(const WindowSpec& spec, WindowProcFn proc) override;
  int MessageBox(std::string_view text, std::string_view caption, uint32_t style) override;
  void TrackPopupMenu(const std::vector<MenuItem>& items, int x, int y) override;
  void ShowArrowPointer() override;
  Point PointerPos() override;
  void SetPointerPos(int x, int y) override;
  void ShowSystemPointer(bool shown) override;
  uint32_t TickCount() override { return static_cast<uint32_t>(Now()); }
  int64_t CalendarSeconds() override;
  CalendarTime LocalTime() override;
  void Present() override;
  void PresentAndPace(uint32_t micros) override;
  // Where F12 saves its screenshots: a folder prefix, like the save files'.
  void SetScreenshotPrefix(std::string prefix);
  bool PlayWave(std::string_view name, uint32_t flags) override;
  void StopWave() override;
  std::optional<uint32_t> WaveRemaining() override;
  std::optional<size_t> ShowHistory(const std::vector<HistoryPage>& pages, const FontSpec& font) override;
  void SettingsPanel(PlayerSettings& settings) override;
  SlotChoice SlotScreen(const std::vector<SlotListing>& slots, bool can_save, bool can_load) override;
  void ShowNotice(std::string_view text) override;
  void ApplySettings(const PlayerSettings& settings) override;
  void ShowAutoAdvanceMark(bool shown) override;
  void ShowSkipMark(bool shown) override;
  void Speak(std::string_view sjis) override;
  void StopSpeaking() override;
  void SetSelfVoicing(bool on) override;

 protected:
  uint64_t Now() const override;
  // Self-voicing: says the item of a menu or dialog the pointer or the keys
  // reached in the frame just drawn, once.
  void SayReachedItem();
  // Says UTF-8 text through the speech service (one line on stderr when it cannot be reached).
  void SayUtf8(const std::string& utf8);
  void WindowDestroyed() override;
  bool PlayerOpen(const std::string& key, const std::string& host) override;
  void PlayerPlay(const std::string& key, bool from_start) override;
  void PlayerStop(const std::string& key) override;
  void PlayerClose(const std::string& key) override;

 private:
  struct Impl;
  // Registers the program's own events and starts what sends them.
  void StartOwnEvents();
  void CreateSdlWindow(const WindowSpec& spec);
  void CreateRenderer();
  void Layout();
  // Full screen: the menu bar shows or hides as the pointer and the menus say.
  void UpdateMenuBarHiding();
  // ---- Input (sdl_input.cpp). Each event goes to one handler; a key goes
  // to the open view KeyViewFor picks, after the window's own keys.
  enum class KeyView { kGame, kMessageBox, kSettings, kPopup, kHistory, kSlots };
  void HandleEvent(const SDL_Event& event);
  // The program's own events: a close signal, a MIDI piece's end, a later
  // copy's raise request, a new input device; false for any other.
  bool HandleOwnEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  bool UiWantsMouse() const;
  void HandleMouseMotion(const SDL_Event& event);
  void HandleMouseWheel(const SDL_Event& event);
  void HandleMouseButton(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  KeyView KeyViewFor(const SDL_Event& event) const;
  // Full screen and the screenshot; true when the key is one of theirs.
  bool WindowKey(const SDL_Event& event);
  void HistoryKey(const SDL_Event& event);
  void MessageBoxKey(const SDL_Event& event);
  void SettingsKey(const SDL_Event& event);
  // ---- The save and load screen (sdl_slots.cpp): drawn with the UI, its
  // keys and the controller's buttons while it is open.
  void DrawSlots();
  void SlotsKey(const SDL_Event& event);
  void SlotsButton(const SDL_Event& event);
  void FreeThumbnails();
  void PopupKey(const SDL_Event& event);
  void GameKey(const SDL_Event& event);
  // The text history's mouse while it is open.
  void HistoryPointer(const SDL_Event& event);
  // ---- Game controllers: A a left click (Enter in a message box), B Esc,
  // the left stick and the d-pad move the pointer, Start the pop-up menu,
  // the shoulder buttons the wheel, the right trigger Ctrl, Y auto-advance.
  void HandleControllerEvent(const SDL_Event& event);
  void ControllerAdded(const SDL_Event& event);
  void ControllerRemoved(const SDL_Event& event);
  void ControllerAxis(const SDL_Event& event);
  void ControllerButton(const SDL_Event& event);
  void DpadButton(int index, bool down);
  static uint32_t DpadKey(int index);  // the key code a d-pad button comes to the game as
  // Reads the controllers (SDL does not while the loop sleeps); true when it did.
  bool UpdateControllers();
  // The pointer moved by the stick and the d-pad since the last time.
  void MoveWithController();
  // The wait until the controllers are read again; none without one.
  std::optional<int> ControllerPeriod() const;
  void PushMouseButton(uint8_t button, bool down);
  void PushKey(int32_t key, bool down);
  void PushWheel(int notches);
  void SetWindowMode(int scale, bool fullscreen);
  int LargestScale() const;
  // Hides the system pointer while the engine asked for it, the mouse is over
  // the picture and no menu or dialog is open; shows it otherwise.
  void UpdateSystemPointer();
  void WaitForEvents();
  // Draws a frame: the game (uploaded first when `upload`), the menu bar and
  // any dialog.
  void Render(bool upload);
  // The texture's copy into the picture's place (sdl_scale.cpp).
  void DrawPicture();
  void DrawUi();
  bool SurfaceChanged();
  // The rectangle of the window surface that differs from what the texture
  // holds (empty when nothing does); the texture's copy is brought up to date,
  // and the bands of rows that changed are kept for SendBands.
  Rect ChangedRect();
  // Shows only `changed`, when the window's other parts stand as last drawn.
  bool PresentPart(const Rect& changed);
  bool SendBands(int scale);  // the changed bands straight to the X server; false: not that way
  void PresentIfChanged();
  // Runs the loop of a modal dialog until `done` says it is answered.
  template <typename Done>
  void ModalLoop(Done done);
  // Window pixels to the 640x480 client area; false outside the picture.
  bool ToClient(int wx, int wy, int& cx, int& cy) const;
  void ToggleFullscreen();
  // The picture (by default the window surface) as a numbered PNG file.
  void SaveScreenshot(const Surface* picture = nullptr);
  // ---- Sharp text (sdl_text.cpp)
  void ApplyTextSetting(bool sharp);
  // Whether the frame shows the text from the font (the window is larger
  // than the picture, the setting is on and the layer holds text).
  bool SharpTextShows() const;
  // Gives the picture's texture the window surface, or the surface without
  // its sharp text; when not `changed`, only if that choice changed.
  void UploadPicture(bool changed);
  // Whether the window's sharp text stays as it is when only `changed` of
  // the picture changes (none is shown, or none is near).
  bool SharpTextUnaffected(const Rect& changed) const;
  // The sharp text over the picture drawn in m.game.
  void DrawSharpText();
  // The picture as the window shows it, at the window's size, as a PNG file.
  void SaveWindowScreenshot();
  // A MIDI piece whose last event has passed ends now.
  void CheckMusicEnd();
  // The title and the window show a note for `ms` milliseconds.
  void SetTitleNote(const std::string& note, uint64_t ms = 3000);
  // While a transition step or a sound played through holds the program:
  // whether a close request (the window's close button, a close signal)
  // has come, looked for in the events at most every few milliseconds.
  bool CloseComing();

  std::unique_ptr<Impl> impl_;
};

}  // namespace quillo
