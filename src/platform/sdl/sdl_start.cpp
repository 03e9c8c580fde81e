// The start screen's window: made, drawn and run until a game is chosen.
// What the keys do is the StartView's; this file turns the keyboard, the
// mouse and a game controller into its keys and draws its rows.
#include "platform/sdl/sdl_start.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "imgui_impl_sdl.h"
#include "imgui_impl_sdlrenderer.h"
#include "platform/close_signals.h"
#include "platform/font_lookup.h"
#include "platform/sdl/folder_portal.h"
#include "platform/sdl/sdl_ui.h"

// SDL_syswm.h brings X11's headers, whose Bool macro would hide the notes' Bool.
#undef Bool

namespace quillo {
namespace {

// Opens a window of its own, shows a list of games or a folder browser, and returns the folder the
// player settled on. RunStartScreen opens the window, loads the font and runs StartLoop, which
// draws a frame, waits for events and turns clicks, keys and buttons into presses on the
// StartView. The outcome of a press goes through Take, which ends the loop, asks the desktop's
// folder portal or opens the built-in browser. StartWindow owns the SDL and ImGui resources and
// frees them however the run ends.
constexpr const char* kHeading = "Choose a game to play";
constexpr const char* kHint = "↑↓: choose   Enter: open   Esc: leave";
constexpr const char* kBrowseHint = "↑↓: choose   Enter: open   Backspace: the folder above   Esc: back";
constexpr const char* kPortalWait = "Choose the game's folder in the desktop's window…";
constexpr const char* kChooserTitle = "Open a game folder";
constexpr float kTileWidth = 80, kTileHeight = 60, kRowGap = 6;
// The longest the loop sleeps with no events; a frame is drawn and a pending close signal looked
// for at least about twice a second.
constexpr uint32_t kIdleWaitMs = 500;
// The portal's answer is polled for, not delivered as an SDL event, so the wait is shorter while
// one is due: about 20 looks a second.
constexpr uint32_t kPortalPollMs = 50;

// Owns what OpenWindow makes, and may be destroyed half-filled after a failure, hence the null
// tests and the imgui flag. The order of release matters: the signal watch goes first, as its
// callback pushes SDL events; textures and ImGui's renderer backend go before the renderer they
// belong to, and the renderer before the window.
struct StartWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool imgui = false;
  UiFont font;
  std::map<size_t, SDL_Texture*> tiles;  // the title pictures, by entry
  // Keyed by joystick instance ID, the number a removal event carries.
  std::map<int32_t, SDL_GameController*> controllers;
  uint32_t signal_event = 0;
  std::unique_ptr<CloseSignalWatch> signals;

  ~StartWindow() {
    signals.reset();
    for (auto& [i, t] : tiles) {
      if (t) SDL_DestroyTexture(t);
    }
    for (auto& [id, c] : controllers) SDL_GameControllerClose(c);
    if (imgui) {
      ImGui_ImplSDLRenderer_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }
};

// Every text the screen can show, for the font.
std::string ScreenText(const StartView& view) {
  // Refusal reasons and browsed folder names are not known yet; Take asks the font for those as
  // they turn up.
  std::string all = std::string(kHeading) + kHint + kBrowseHint + kPortalWait + kOpenThisFolder + kFolderUp;
  for (const StartEntry& e : view.entries()) all += e.name + e.folder;
  return all;
}

// On failure sets error and returns false, leaving what was already made in w for its destructor
// to free.
bool OpenWindow(StartWindow& w, const StartScreenOptions& o, std::string& error) {
  // SDL reads the class name when its X11 driver starts, so this has to come before
  // SDL_InitSubSystem.
  setenv("SDL_VIDEO_X11_WMCLASS", o.class_name.c_str(), 1);
  SDL_SetHint(SDL_HINT_APP_NAME, o.class_name.c_str());
  // SDL would otherwise turn an interrupt or terminate signal into a plain SDL_QUIT.
  // CloseSignalWatch below reports signals as an event of their own, which lets the trace tell
  // "signal" from "window".
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("quillo: no display to open the window on (") + SDL_GetError() +
            "); run with --headless to play without a window";
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // These two drivers start successfully with no screen behind them, and the player would wait on
  // a window nobody can see.
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    error = std::string("quillo: no display to open the window on (the video driver is \"") +
            (driver ? driver : "none") + "\"); run with --headless to play without a window";
    return false;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The size assumed if the display's usable area cannot be read.
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  // The largest whole scale that fits, with 28 pixels of height kept back, and never below 1. For
  // a 640 by 400 picture on a 1920 by 1080 area: the width allows 3, the height 1052 / 400 = 2, so
  // 2.
  int scale = o.scale > 0 ? o.scale : std::max(1, std::min(usable.w / kScreenWidth, (usable.h - 28) / kScreenHeight));
  w.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenWidth * scale,
                              kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!w.window) {
    error = std::string("quillo: cannot open the window (") + SDL_GetError() + ")";
    return false;
  }
  if (o.icon) {
    // The surface borrows the icon's pixels without copying them, and SDL only reads them here,
    // which is why the const can be cast away. SDL_SetWindowIcon keeps its own copy, so the
    // surface can be freed at once.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(o.icon->pixels), 32, 32, 32, 32 * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
      SDL_SetWindowIcon(w.window, icon);
      SDL_FreeSurface(icon);
    }
  }
  // A few rows of text and pictures: SDL's software renderer draws them
  // at once, with no OpenGL to start.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  // With no software renderer to be had, whichever SDL offers first will do.
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  if (!w.renderer) {
    error = std::string("quillo: cannot draw in the window (") + SDL_GetError() + ")";
    return false;
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // With both names null ImGui writes no settings or log file into the current folder.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsLight();
  ImGui::GetStyle().WindowRounding = 0;
  // The row under a pointer that stands still is only tinted: the row the
  // keys chose is the one marked.
  ImGui::GetStyle().Colors[ImGuiCol_HeaderHovered] = ImVec4(0.90f, 0.93f, 0.98f, 1.0f);
  ImGui_ImplSDL2_InitForSDLRenderer(w.window);
  ImGui_ImplSDLRenderer_Init(w.renderer);
  // Set only once both backends are up, since the destructor shuts both down on the strength of
  // it.
  w.imgui = true;
  w.signal_event = SDL_RegisterEvents(1);
  // Copied so that the callback holds the number itself and no reference to w.
  uint32_t signal_event = w.signal_event;
  w.signals = std::make_unique<CloseSignalWatch>();
  // The pushed event wakes SDL_WaitEventTimeout, so the loop reacts to a signal without sleeping
  // out its wait.
  w.signals->Start([signal_event] {
    SDL_Event event{};
    event.type = signal_event;
    SDL_PushEvent(&event);
  });
  // SDL may start with text input on, and an input method could then take the keys that move the
  // selection.
  SDL_StopTextInput();
  SDL_ShowWindow(w.window);
  SDL_RaiseWindow(w.window);
  return true;
}

// The window as the portal names a parent: "x11:XID" on X11, else empty.
std::string PortalParent(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo checks this version and fails if it is not filled in beforehand.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  char text[32];
  std::snprintf(text, sizeof text, "x11:%lx", static_cast<unsigned long>(info.info.x11.window));
  return text;
}

// The picture of an entry as a texture, made when first drawn.
SDL_Texture* Tile(StartWindow& w, const StartView& view, size_t i) {
  const StartEntry& e = view.entries()[i];
  if (!e.picture || e.picture->empty()) return nullptr;
  auto it = w.tiles.find(i);
  if (it != w.tiles.end()) return it->second;
  SDL_Texture* t = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, e.picture->width,
                                     e.picture->height);
  if (t) SDL_UpdateTexture(t, nullptr, e.picture->pixels.data(), e.picture->width * 4);
  w.tiles[i] = t;
  return t;
}

// One row of the list: the tile (the title picture, or plain), the name and the folder.
bool ListRow(StartWindow& w, StartView& view, size_t i, bool scroll) {
  const StartEntry& e = view.entries()[i];
  ImGui::PushID(static_cast<int>(i));
  ImVec2 at = ImGui::GetCursorScreenPos();
  float width = ImGui::GetContentRegionAvail().x;
  bool selected = static_cast<int>(i) == view.selected();
  bool clicked = ImGui::Selectable("##row", selected, 0, ImVec2(width, kTileHeight));
  // Only a moving pointer selects. Otherwise a pointer resting on the list would take the
  // selection back on the next frame after an arrow key moved it.
  if (ImGui::IsItemHovered() && (ImGui::GetIO().MouseDelta.x != 0 || ImGui::GetIO().MouseDelta.y != 0)) {
    view.Select(static_cast<int>(i));
  }
  // Done only on frames that follow a key or a click; done on each frame it would undo the mouse
  // wheel.
  if (selected && scroll) ImGui::SetScrollHereY();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (selected) draw->AddRect(at, ImVec2(at.x + width, at.y + kTileHeight), IM_COL32(20, 60, 160, 255), 0, 0, 2);
  ImVec2 tile_min(at.x + 2, at.y + 2), tile_max(at.x + 2 + kTileWidth - 4, at.y + kTileHeight - 2);
  if (SDL_Texture* t = Tile(w, view, i)) {
    draw->AddImage(reinterpret_cast<ImTextureID>(t), tile_min, tile_max);
  } else {
    draw->AddRectFilled(tile_min, tile_max,
                        e.kind == StartEntry::Kind::kOpen ? IM_COL32(200, 200, 210, 255) : IM_COL32(40, 40, 48, 255));
  }
  float tx = at.x + kTileWidth + 8;
  draw->AddText(ImVec2(tx, at.y + 10), IM_COL32(0, 0, 0, 255), e.name.c_str());
  if (!e.folder.empty()) draw->AddText(ImVec2(tx, at.y + 32), IM_COL32(90, 90, 90, 255), e.folder.c_str());
  ImGui::Dummy(ImVec2(0, kRowGap));
  ImGui::PopID();
  return clicked;
}

// Draws the screen; the row clicked, if one was.
std::optional<int> DrawScreen(StartWindow& w, StartView& view, bool waiting, bool scroll) {
  ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  ImGui::Begin("##start", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
  bool list = view.page() == StartView::Page::kList;
  ImGui::TextUnformatted(list ? kHeading : view.browse_folder().c_str());
  ImGui::Separator();
  // Room for the separator and the hint, with two more lines when a reason is shown. The negative
  // child height below means all the space but this much.
  float footer = ImGui::GetTextLineHeightWithSpacing() * (view.reason().empty() ? 2 : 4);
  ImGui::BeginChild("##rows", ImVec2(0, -footer));
  std::optional<int> clicked;
  if (list) {
    for (size_t i = 0; i < view.entries().size(); ++i) {
      if (ListRow(w, view, i, scroll)) clicked = static_cast<int>(i);
    }
  } else {
    const std::vector<std::string>& rows = view.browse_rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      bool selected = static_cast<int>(i) == view.selected();
      // The index after ## is not shown but keeps the ImGui IDs apart when two rows have the same
      // text.
      if (ImGui::Selectable((rows[i] + "##" + std::to_string(i)).c_str(), selected)) clicked = static_cast<int>(i);
      if (ImGui::IsItemHovered() && (ImGui::GetIO().MouseDelta.x != 0 || ImGui::GetIO().MouseDelta.y != 0)) {
        view.Select(static_cast<int>(i));
      }
      if (selected && scroll) ImGui::SetScrollHereY();
    }
  }
  ImGui::EndChild();
  ImGui::Separator();
  if (!view.reason().empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(170, 0, 0, 255));
    // Passed through "%s" because the reason may hold a percent sign, for example from a folder's
    // name.
    ImGui::TextWrapped("%s", view.reason().c_str());
    ImGui::PopStyleColor();
  }
  ImGui::TextUnformatted(waiting ? kPortalWait : list ? kHint : kBrowseHint);
  ImGui::End();
  return clicked;
}

void Frame(StartWindow& w, StartView& view, bool waiting, bool scroll, std::optional<int>& clicked) {
  // The font atlas may not change between NewFrame and Render, so new glyphs are built and the
  // texture replaced before the frame begins.
  if (w.font.dirty()) {
    w.font.Build();
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_CreateFontsTexture();
  }
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  clicked = DrawScreen(w, view, waiting, scroll);
  ImGui::Render();
  SDL_SetRenderDrawColor(w.renderer, 240, 240, 240, 255);
  SDL_RenderClear(w.renderer);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(w.renderer);
}

// The view's key for a key or a controller's button; none for others.
std::optional<StartView::Key> KeyOf(const SDL_Event& ev) {
  using K = StartView::Key;
  // Reads key-down and button-down events only, so releases never act. The keypad's 8, 2 and 4
  // stand for up, down and the folder above.
  if (ev.type == SDL_KEYDOWN) {
    switch (ev.key.keysym.sym) {
      case SDLK_UP:
      case SDLK_KP_8: return K::kUp;
      case SDLK_DOWN:
      case SDLK_KP_2: return K::kDown;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: return K::kEnter;
      case SDLK_ESCAPE: return K::kBack;
      case SDLK_BACKSPACE:
      case SDLK_LEFT:
      case SDLK_KP_4: return K::kParent;
      default: return std::nullopt;
    }
  }
  if (ev.type == SDL_CONTROLLERBUTTONDOWN) {
    switch (ev.cbutton.button) {
      case SDL_CONTROLLER_BUTTON_DPAD_UP: return K::kUp;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return K::kDown;
      case SDL_CONTROLLER_BUTTON_A: return K::kEnter;
      case SDL_CONTROLLER_BUTTON_B: return K::kBack;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return K::kParent;
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

// The screen's loop: what the player did to it, frame by frame.
class StartLoop {
 public:
  StartLoop(StartWindow& w, StartView& view, Trace& trace, const StartScreenOptions& o)
      : w_(w), view_(view), trace_(trace), options_(o) {}

  // Runs until Take or Close sets done_. Returns the chosen folder, or nothing if the player left.
  std::optional<std::string> Run() {
    bool scroll = true;
    while (!done_) {
      std::optional<int> clicked;
      Frame(w_, view_, portal_.asking(), scroll, clicked);
      scroll = false;
      // Noted after the first Frame, when the screen has really been presented.
      if (!shown_) {
        shown_ = true;
        Tell({Bool("shown", true), Int("games", Count(StartEntry::Kind::kGame)),
              Bool("demo", Count(StartEntry::Kind::kDemo) > 0)});
      }
      // While the portal's window is open clicks do nothing, as with keys in Handle; a second
      // request could otherwise start before the first is answered.
      if (clicked && !portal_.asking()) {
        view_.Select(*clicked);
        Take(view_.Press(StartView::Key::kEnter), "click");
        scroll = true;
        continue;  // drawn again at once, as the page changed
      }
      SDL_Event ev;
      uint32_t wait = portal_.asking() ? kPortalPollMs : kIdleWaitMs;
      if (SDL_WaitEventTimeout(&ev, static_cast<int>(wait))) {
        // Handle stands before the || so that it runs for each event; the other way round, a true
        // scroll would skip it.
        scroll = Handle(ev) || scroll;
        while (!done_ && SDL_PollEvent(&ev)) scroll = Handle(ev) || scroll;
      }
      if (portal_.asking()) PollPortal();
      // Catches a signal whose event was not seen. The done_ test keeps a second closing note out
      // of the trace when Handle has already closed the screen.
      if (PendingCloseSignal() && !done_) Close("signal");
    }
    return chosen_;
  }

 private:
  int Count(StartEntry::Kind kind) const {
    return static_cast<int>(std::count_if(view_.entries().begin(), view_.entries().end(),
                                          [kind](const StartEntry& e) { return e.kind == kind; }));
  }
  // Each note reaches the trace file at once: the screen waits for the player.
  void Tell(NoteFields fields) {
    trace_.Write(SDL_GetTicks64(), "StartScreen", fields);
    trace_.Flush();
  }
  // Leaves chosen_ empty, which is how Run tells its caller that no game was picked.
  void Close(const char* how) {
    Tell({Utf8("closed", how)});
    done_ = true;
  }

  // An event; true when the selection moved by a key.
  bool Handle(const SDL_Event& ev) {
    // ImGui sees each event first, including those the screen acts on itself, so its picture of
    // the mouse and keys stays whole.
    ImGui_ImplSDL2_ProcessEvent(&ev);
    if (ev.type == SDL_QUIT || ev.type == w_.signal_event ||
        (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE)) {
      Close(ev.type == w_.signal_event ? "signal" : "window");
      return false;
    }
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
      // The same field means two things: in an added event it is a device index, good for opening,
      // and in a removed event an instance ID. The map is therefore filled under the ID read from
      // the opened controller.
      if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
        w_.controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      }
    } else if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
      auto it = w_.controllers.find(ev.cdevice.which);
      if (it != w_.controllers.end()) {
        SDL_GameControllerClose(it->second);
        w_.controllers.erase(it);
      }
    }
    std::optional<StartView::Key> key = KeyOf(ev);
    if (!key || portal_.asking()) return false;
    Take(view_.Press(*key), "keys");
    return true;
  }

  // Carries out what the view decided; by names the source for the trace: "click", "keys" or
  // "portal". The lines after the switch run for each outcome, so text that a press brought up has
  // its glyphs asked for before the next Frame.
  void Take(const StartView::Outcome& out, const char* by) {
    using O = StartView::Outcome::Kind;
    switch (out.kind) {
      case O::kStart:
        Tell({Utf8("start", out.folder), Utf8("by", by)});
        chosen_ = out.folder;
        done_ = true;
        break;
      case O::kQuit: Close("esc"); break;
      case O::kChooseFolder:
        // The built-in browser opens if the portal is turned off in the options or the request
        // cannot be made.
        if (options_.portal && portal_.Ask(PortalParent(w_.window), kChooserTitle)) {
          Tell({Utf8("chooser", "portal")});
        } else {
          OwnChooser();
        }
        break;
      case O::kNone:
        // A refusal is noted once, not again on each key pressed while the same reason stays on
        // screen.
        if (!view_.reason().empty() && view_.reason() != said_) Tell({Utf8("refused", view_.reason())});
        break;
    }
    // Updated even when empty: once the reason has gone, the same refusal counts as new.
    said_ = view_.reason();
    w_.font.Require(view_.reason());
    for (const std::string& row : view_.browse_rows()) w_.font.Require(row);
    w_.font.Require(view_.browse_folder());
  }

  void OwnChooser() {
    view_.Browse();
    Tell({Utf8("chooser", "own")});
  }

  // Returns at once while no answer has come. A chosen folder goes to the view, which may still
  // refuse it; a cancel leaves the list as it was.
  void PollPortal() {
    std::optional<FolderPortal::Answer> a = portal_.Poll();
    if (!a) return;
    switch (a->kind) {
      case FolderPortal::Answer::Kind::kChosen: Take(view_.Chosen(a->folder), "portal"); break;
      case FolderPortal::Answer::Kind::kCancelled: Tell({Utf8("chooser", "cancelled")}); break;
      case FolderPortal::Answer::Kind::kNoPortal:
        OwnChooser();
        // OwnChooser has just changed the rows outside Take, so an empty outcome is passed for the
        // sake of Take's last lines, which ask the font for the new folder names.
        Take({}, "keys");
        break;
    }
  }

  StartWindow& w_;
  StartView& view_;
  Trace& trace_;
  // A reference, like the three above it: the caller's objects must outlive the loop.
  const StartScreenOptions& options_;
  FolderPortal portal_;
  bool shown_ = false;
  bool done_ = false;
  std::string said_;
  std::optional<std::string> chosen_;
};

}  // namespace

// An empty result has two meanings, told apart by error: it is set when the window or the font
// failed, and left untouched when the player closed the screen.
std::optional<std::string> RunStartScreen(StartView& view, Trace& trace, const StartScreenOptions& options,
                                          std::string& error) {
  // Declared first so that it outlives the StartLoop below, whose members refer to it, and cleans
  // up on each return.
  StartWindow w;
  if (!OpenWindow(w, options, error)) return std::nullopt;
  std::string font = CurrentFont().path;
  if (font.empty()) {
    error = kNoJapaneseFontMessage;
    return std::nullopt;
  }
  w.font.Load(font);
  // Asked for before the loop starts, so the first Frame can build the font with the list's text
  // in it.
  w.font.Require(ScreenText(view));
  return StartLoop(w, view, trace, options).Run();
}

}  // namespace quillo
