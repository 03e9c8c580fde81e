#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <imgui.h>
#include <langinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>

#include "imgui_impl_sdl.h"
#include "imgui_impl_sdlrenderer.h"
#include "platform/close_signals.h"
#include "platform/codec.h"
#include "platform/font_lookup.h"
#include "platform/history_view.h"
#include "platform/png.h"
#include "platform/sdl/device_watch.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_ui.h"
#include "platform/sdl/single_instance.h"

namespace quillo {
namespace {

// The caption's height as window managers usually draw it; SDL cannot tell
// it before a window exists.
constexpr int kCaptionHeight = 28;
// How long the loop keeps drawing after UI input, so menus settle.
constexpr int kSettleFrames = 2;

// Game controllers: how often they are read while one is connected, how
// long after a device appears the loop looks for it, the stick's dead zone,
// and the pointer's speed in picture heights a second (full stick, d-pad).
constexpr int kControllerMillis = 50;
constexpr int kControllerMovingMillis = 16;
constexpr uint64_t kHotplugMillis = 3000;
constexpr int kStickDeadZone = 8000;
constexpr double kStickSpeed = 0.9;
constexpr double kPadSpeed = 0.45;
constexpr int kTriggerDown = 24000;
constexpr int kTriggerUp = 8000;
constexpr uint64_t kCtrlRepeatMillis = 200;
// While a transition step or a sound played through holds the program, it
// looks this often for a close request, and sleeps no longer at a time.
constexpr uint64_t kCloseCheckMicros = 5000;
constexpr uint32_t kWaitSliceMillis = 10;

}  // namespace

// The text history while it is open.
struct HistoryUi {
  explicit HistoryUi(const std::vector<HistoryPage>& pages) : view(pages) {}
  HistoryView view;
  bool closed = false;
  const char* how = "default";
};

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
  int settle = kSettleFrames;
  bool menu = false;
  int menu_height = 0;
  SDL_Rect game{0, 0, kScreenWidth, kScreenHeight};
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
  std::unique_ptr<CloseSignalWatch> signal_watch;  // wakes the loop when a close signal comes
  std::unique_ptr<SdlAudio> audio;
  // The text history, the settings panel and the auto-advance mark.
  HistoryUi* history = nullptr;
  int history_font = 0;
  Surface overlay;  // the history over the dimmed picture, as last drawn
  SettingsUi* settings_ui = nullptr;
  bool auto_mark = false;
  int applied_scale = 0;  // the window scale last applied; 0: as large as fits
  // Game controllers, by instance id, and what their sticks and buttons hold.
  std::map<int32_t, SDL_GameController*> controllers;
  bool controllers_ready = false;
  DeviceWatch device_watch;
  uint64_t hotplug_until = 0;
  int stick_x = 0, stick_y = 0;
  bool dpad[4] = {};  // up, down, left, right
  bool trigger_held = false;
  uint64_t ctrl_repeat_at = 0;
  double move_fx = 0, move_fy = 0;
  uint64_t move_last = 0;
  // Where the controller has put the pointer (window pixels): warps reach
  // SDL's own idea of the pointer only with their motion events.
  bool moving = false;
  int move_x = 0, move_y = 0;
};

namespace {

uint64_t Micros() { return SDL_GetPerformanceCounter() * 1000000 / SDL_GetPerformanceFrequency(); }

// A GPU the kernel offers for rendering: a DRM render node.
bool HasRenderNode() {
  for (int n = 128; n < 128 + 16; ++n) {
    std::string node = "/dev/dri/renderD" + std::to_string(n);
    if (::access(node.c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

// The OpenGL renderer string of an SDL renderer that runs on OpenGL, read
// from its context (current after SDL_CreateRenderer); empty otherwise.
std::string GlRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(0x1F01 /* GL_RENDERER */) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

bool IsCpuRasteriser(const std::string& gl_renderer) {
  std::string r;
  for (char c : gl_renderer) r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"}) {
    if (r.find(cpu) != std::string::npos) return true;
  }
  return false;
}

SdlPlatform::SdlPlatform(FileStore& files, Trace& trace, const SdlOptions& options)
    : Backend(files, trace), impl_(std::make_unique<Impl>()) {
  impl_->options = options;
}

SdlPlatform::~SdlPlatform() {
  Impl& m = *impl_;
  m.signal_watch.reset();
  m.audio.reset();
  for (auto& [id, controller] : m.controllers) SDL_GameControllerClose(controller);
  m.controllers.clear();
  if (m.imgui_ready) {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (m.arrow) SDL_FreeCursor(m.arrow);
  if (m.texture) SDL_DestroyTexture(m.texture);
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  if (m.window) SDL_DestroyWindow(m.window);
  if (m.sdl_ready) SDL_Quit();
}

// The X11 window manager reads the title in the character set of LC_CTYPE:
// in the "C" locale a title with Japanese text or a dash reaches it as
// Latin-1 (WM_NAME) and not at all as UTF-8 (_NET_WM_NAME), so the title's
// notes would never be seen. The window takes the user's character set when
// it is UTF-8, and C.UTF-8 otherwise; only LC_CTYPE changes, numbers and
// messages keep the "C" locale.
namespace {
void UseUtf8CharacterSet() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (!chosen || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C");
  }
}
}  // namespace

bool SdlPlatform::Open(std::string& error) {
  Impl& m = *impl_;
  UseUtf8CharacterSet();
  setenv("SDL_VIDEO_X11_WMCLASS", m.options.class_name.c_str(), 1);
  SDL_SetHint(SDL_HINT_APP_NAME, m.options.class_name.c_str());
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The loop reads the controllers itself (UpdateControllers), so that it
  // can sleep when none is there.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  // Close signals are the program's own (platform/close_signals.h), SIGHUP
  // among them: SDL keeps its hands off.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("quillo: no display to open the window on (") + SDL_GetError() +
            "); run with --headless to play without a window";
    return false;
  }
  m.sdl_ready = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    error = std::string("quillo: no display to open the window on (the video driver is \"") +
            (driver ? driver : "none") + "\"); run with --headless to play without a window";
    return false;
  }
  m.font_path = CurrentFont().path;
  if (m.font_path.empty()) {
    error = kNoJapaneseFontMessage;
    return false;
  }
  m.start = SDL_GetTicks64();
  m.raise_event = SDL_RegisterEvents(4);
  m.music_event = m.raise_event + 1;
  m.device_event = m.raise_event + 2;
  m.signal_event = m.raise_event + 3;
  uint32_t signal_event = m.signal_event;
  m.signal_watch = std::make_unique<CloseSignalWatch>();
  m.signal_watch->Start([signal_event] {
    SDL_Event event{};
    event.type = signal_event;
    SDL_PushEvent(&event);
  });
  // Without game controllers the program plays on with mouse and keyboard.
  m.controllers_ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (m.controllers_ready) {
    uint32_t device = m.device_event;
    m.device_watch.Start("/dev/input", [device] {
      SDL_Event event{};
      event.type = device;
      SDL_PushEvent(&event);
    });
  }
  m.audio = std::make_unique<SdlAudio>(files_, m.options.soundfont, m.music_event);
  if (m.options.instance) {
    uint32_t raise = m.raise_event;
    m.options.instance->Listen([raise] {
      SDL_Event event{};
      event.type = raise;
      SDL_PushEvent(&event);
    });
  }
  return true;
}

uint64_t SdlPlatform::Now() const { return SDL_GetTicks64() - impl_->start; }

int64_t SdlPlatform::CalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

CalendarTime SdlPlatform::LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return CalendarTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday};
}

DisplayMetrics SdlPlatform::Display() {
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  return DisplayMetrics{usable.h - kCaptionHeight, kCaptionHeight};
}

// ---- the window

void SdlPlatform::CreateMainWindow(const WindowSpec& spec, WindowProcFn proc) {
  CreateSdlWindow(spec);
  Backend::CreateMainWindow(spec, std::move(proc));
}

void SdlPlatform::CreateSdlWindow(const WindowSpec& spec) {
  Impl& m = *impl_;
  m.menu = spec.caption && !spec.menu.empty();

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui::StyleColorsLight();
  ImGui::GetStyle().WindowRounding = 0;
  m.font.Load(m.font_path);
  m.font.Require(SjisToUtf8(spec.title));
  m.font.Require(MenuText(spec.menu));
  m.menu_height = m.menu ? static_cast<int>(MenuBarHeight() + 0.5f) : 0;

  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  int scale = m.options.scale;
  m.applied_scale = std::max(scale, 0);
  if (scale <= 0) {
    int chrome = (spec.caption ? kCaptionHeight : 0) + m.menu_height;
    scale = std::max(1, std::min(usable.w / kScreenWidth, (usable.h - chrome) / kScreenHeight));
  }
  uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (!spec.caption) flags |= SDL_WINDOW_BORDERLESS;
  if (m.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m.title = SjisToUtf8(spec.title);
  m.window = SDL_CreateWindow(m.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenWidth * scale,
                              kScreenHeight * scale + m.menu_height, flags);
  if (!m.window) return;
  SDL_SetWindowMinimumSize(m.window, kScreenWidth / 2, kScreenHeight / 2 + m.menu_height);
  if (spec.icon) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(spec.icon->pixels), 32, 32, 32, 32 * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
      SDL_SetWindowIcon(m.window, icon);
      SDL_FreeSurface(icon);
    }
  }
  CreateRenderer();
  if (!m.renderer) return;
  m.texture =
      SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  ImGui_ImplSDL2_InitForSDLRenderer(m.window);
  ImGui_ImplSDLRenderer_Init(m.renderer);
  m.imgui_ready = true;
  m.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  SDL_StopTextInput();
  SDL_ShowWindow(m.window);
  SDL_RaiseWindow(m.window);
  Layout();
  Render(SurfaceChanged());
  // Start-up's passing allocations (the font lookup, the atlas's build) go
  // back to the system rather than sitting in the heap while the game waits.
  malloc_trim(0);
}

// The engine composes every frame on the CPU at 640x480; presenting it is
// one scaled copy. Where the only OpenGL is a rasteriser on the CPU, SDL's
// software renderer does that copy for a fraction of the time and memory
// (no LLVM, no rasteriser threads); a GPU renderer is used where a GPU is.
// Either way the picture is scaled by whole factors with nearest pixels.
void SdlPlatform::CreateRenderer() {
  Impl& m = *impl_;
  std::string why;
  auto software = [&] {
    // The window's own surface, not one backed by OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  };
  const std::string& choice = m.options.renderer;
  if (choice == "software") {
    why = "asked for with --renderer software";
    software();
  } else if (choice != "gpu" && !HasRenderNode()) {
    why = "no GPU render device (/dev/dri/renderD*), so OpenGL could only run on the CPU";
    software();
  } else {
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
    std::string gl = m.renderer ? GlRendererOf(m.renderer) : "";
    if (!m.renderer) {
      why = std::string("no GPU renderer could be made (") + SDL_GetError() + ")";
      software();
    } else if (choice != "gpu" && IsCpuRasteriser(gl)) {
      why = "the only OpenGL is " + gl + ", a rasteriser on the CPU";
      SDL_DestroyRenderer(m.renderer);
      m.renderer = nullptr;
      software();
    } else {
      why = choice == "gpu" ? "asked for with --renderer gpu" : "a GPU is there";
      if (!gl.empty()) why += " (" + gl + ")";
    }
  }
  if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, 0);
  SDL_RendererInfo info{};
  if (m.renderer) SDL_GetRendererInfo(m.renderer, &info);
  m.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (m.options.verbose) {
    std::cerr << "quillo: presenting through SDL's " << (info.name ? info.name : "no") << " renderer: " << why << "\n";
  }
}

void SdlPlatform::WindowDestroyed() {
  Impl& m = *impl_;
  if (m.window) SDL_HideWindow(m.window);
}

void SdlPlatform::Layout() {
  Impl& m = *impl_;
  if (!m.window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(m.window, &w, &h);
  int avail_h = std::max(1, h - m.menu_height);
  // The largest whole scale that fits; a window smaller than the picture
  // shows it shrunk, its aspect kept.
  int k = std::min(w / kScreenWidth, avail_h / kScreenHeight);
  int gw, gh;
  if (k >= 1) {
    gw = kScreenWidth * k;
    gh = kScreenHeight * k;
  } else {
    double f = std::min(static_cast<double>(w) / kScreenWidth, static_cast<double>(avail_h) / kScreenHeight);
    gw = std::max(1, static_cast<int>(kScreenWidth * f));
    gh = std::max(1, static_cast<int>(kScreenHeight * f));
  }
  m.game = SDL_Rect{(w - gw) / 2, m.menu_height + (avail_h - gh) / 2, gw, gh};
  m.settle = kSettleFrames;
}

void SdlPlatform::ToggleFullscreen() {
  Impl& m = *impl_;
  bool on = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(m.window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Layout();
}

bool SdlPlatform::ToClient(int wx, int wy, int& cx, int& cy) const {
  const SDL_Rect& g = impl_->game;
  if (g.w <= 0 || g.h <= 0) return false;
  cx = static_cast<int>(std::floor(static_cast<double>(wx - g.x) * kScreenWidth / g.w));
  cy = static_cast<int>(std::floor(static_cast<double>(wy - g.y) * kScreenHeight / g.h));
  return cx >= 0 && cy >= 0 && cx < kScreenWidth && cy < kScreenHeight;
}

// ---- the pointer

void SdlPlatform::ShowArrowPointer() {
  Backend::ShowArrowPointer();
  if (impl_->arrow) SDL_SetCursor(impl_->arrow);
  SDL_ShowCursor(SDL_ENABLE);
  impl_->pointer_hidden = false;
}

void SdlPlatform::ShowSystemPointer(bool shown) {
  Backend::ShowSystemPointer(shown);
  impl_->hide_pointer = !shown;
  UpdateSystemPointer();
}

void SdlPlatform::UpdateSystemPointer() {
  Impl& m = *impl_;
  if (!m.window) return;
  int wx = 0, wy = 0, cx = 0, cy = 0;
  SDL_GetMouseState(&wx, &wy);
  bool ui = modal_depth_ > 0 || (m.menu && wy < m.menu_height) ||
            (m.imgui_ready && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  bool hide = m.hide_pointer && !ui && ToClient(wx, wy, cx, cy);
  if (hide == m.pointer_hidden) return;
  SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
  m.pointer_hidden = hide;
}

Point SdlPlatform::PointerPos() {
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  Point p;
  ToClient(wx, wy, p.x, p.y);
  return p;
}

void SdlPlatform::SetPointerPos(int x, int y) {
  Backend::SetPointerPos(x, y);
  const SDL_Rect& g = impl_->game;
  if (!impl_->window || !(SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_INPUT_FOCUS)) return;
  int wx = g.x + static_cast<int>((x + 0.5) * g.w / kScreenWidth);
  int wy = g.y + static_cast<int>((y + 0.5) * g.h / kScreenHeight);
  SDL_WarpMouseInWindow(impl_->window, wx, wy);
}

// ---- events

void SdlPlatform::HandleEvent(const SDL_Event& ev) {
  Impl& m = *impl_;
  if (m.imgui_ready) ImGui_ImplSDL2_ProcessEvent(&ev);
  bool modal = modal_depth_ > 0;
  bool ui_wants_mouse =
      m.imgui_ready && (ImGui::GetIO().WantCaptureMouse || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  // A close request ends any dialog that is open; the close follows.
  auto close = [&] { RequestClose(); };
  if (ev.type == m.signal_event) {
    TakeCloseSignal();
    return;
  }
  if (ev.type == m.music_event) {
    if (std::optional<std::string> key = m.audio->Finished(static_cast<uint32_t>(ev.user.code))) MusicEnded(*key);
    return;
  }
  if (ev.type == m.raise_event) {
    // Only a minimised window is restored: a maximised one, or its size,
    // stays as the player left it.
    if (SDL_GetWindowFlags(m.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m.window);
    SDL_RaiseWindow(m.window);
    Note("Raise", {});
    return;
  }
  if (ev.type == m.device_event) {
    // A device appeared: it is looked for over the next moments, while the
    // system sets it up.
    m.hotplug_until = Now() + kHotplugMillis;
    return;
  }
  if (ev.type >= SDL_CONTROLLERAXISMOTION && ev.type <= SDL_CONTROLLERDEVICEREMAPPED) {
    HandleControllerEvent(ev);
    return;
  }
  if (m.history && (ev.type == SDL_MOUSEMOTION || ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP ||
                    ev.type == SDL_MOUSEWHEEL || ev.type == SDL_KEYDOWN)) {
    // Full screen (F11, Alt+Enter) and the screenshot (F12) work over it too.
    SDL_Keycode key = ev.type == SDL_KEYDOWN ? ev.key.keysym.sym : 0;
    if (key != SDLK_F11 && key != SDLK_F12 && key != SDLK_RETURN) {
      HandleHistoryEvent(ev);
      return;
    }
  }
  switch (ev.type) {
    case SDL_QUIT: close(); break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: close(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: PostInput(Message{MsgKind::SetFocus, 0, 0}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: PostInput(Message{MsgKind::KillFocus, 0, 0}); break;
        case SDL_WINDOWEVENT_MOVED: PostInput(Message{MsgKind::Move, 0, 0}); break;
        case SDL_WINDOWEVENT_LEAVE: m.pointer_known = false; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: Layout(); break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION: {
      m.pointer_known = true;
      m.pointer = ImVec2(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      bool over_menu = m.menu && ev.motion.y < m.menu_height;
      if (over_menu || ui_wants_mouse || modal) m.settle = kSettleFrames;
      int x, y;
      if (!modal && !ui_wants_mouse && ToClient(ev.motion.x, ev.motion.y, x, y)) {
        PostInput(Message{MsgKind::MouseMove, 0, PackPoint(x, y)});
      }
      UpdateSystemPointer();
      break;
    }
    case SDL_MOUSEWHEEL: {
      int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
      int x, y, wx = 0, wy = 0;
      SDL_GetMouseState(&wx, &wy);
      if (notches == 0 || modal || ui_wants_mouse || !ToClient(wx, wy, x, y)) break;
      PostInput(Message{MsgKind::MouseWheel, static_cast<uint32_t>(notches), PackPoint(x, y)});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      m.settle = kSettleFrames;
      m.pointer_known = true;
      m.pointer = ImVec2(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      int x, y;
      if (modal || ui_wants_mouse || !ToClient(ev.button.x, ev.button.y, x, y)) break;
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      if (ev.button.button == SDL_BUTTON_LEFT) {
        PostInput(Message{down ? MsgKind::LButtonDown : MsgKind::LButtonUp, down ? 1u : 0u, PackPoint(x, y)});
      } else if (ev.button.button == SDL_BUTTON_RIGHT) {
        PostInput(Message{down ? MsgKind::RButtonDown : MsgKind::RButtonUp, down ? 2u : 0u, PackPoint(x, y)});
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = ev.type == SDL_KEYDOWN;
      SDL_Keycode key = ev.key.keysym.sym;
      bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        if (down && !ev.key.repeat) ToggleFullscreen();
        break;
      }
      if (key == SDLK_F12) {
        if (down && !ev.key.repeat) SaveScreenshot();
        break;
      }
      m.settle = kSettleFrames;
      if (m.box) {
        if (down) AnswerMessageBoxKey(*m.box, key);
        break;
      }
      if (m.settings_ui) {
        // Esc or F1 again closes the panel; its release goes no further.
        if (down && (key == SDLK_ESCAPE || key == SDLK_F1)) {
          m.settings_ui->close = true;
          SwallowRelease(MsgKind::KeyUp, key == SDLK_ESCAPE ? 0x1B : 0x70);
        }
        break;
      }
      // Esc closes an open pop-up menu or drop-down and goes no further,
      // its release included.
      if (key == SDLK_ESCAPE && !down && m.swallow_esc_up) {
        m.swallow_esc_up = false;
        break;
      }
      if (key == SDLK_ESCAPE && down &&
          (m.popup || (m.imgui_ready && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)))) {
        if (m.popup)
          m.popup->close = true;
        else
          m.close_menu = true;
        m.swallow_esc_up = true;
        break;
      }
      if (modal || (m.imgui_ready && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))) break;
      uint32_t vk = VirtualKeyFor(key);
      if (vk == 0) break;
      // A held key's repeats arrive as further key downs.
      PostInput(Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, vk,
                        down ? (ev.key.repeat ? 0x40000001u : 1u) : 0xC0000001u});
      break;
    }
    default: break;
  }
}

void SdlPlatform::WaitForEvents() {
  Impl& m = *impl_;
  uint64_t now = Now();
  if (m.title_note_until && now >= m.title_note_until) SetTitleNote("");
  // The wait ends at the earliest deadline: a timer, the end of a MIDI
  // piece, the title's note, or the next frame while menus settle.
  int timeout = -1;  // none: until an event comes
  auto wake_at = [&](uint64_t at) {
    int left = at <= now ? 0 : static_cast<int>(std::min<uint64_t>(at - now, INT_MAX));
    timeout = timeout < 0 ? left : std::min(timeout, left);
  };
  if (std::optional<uint64_t> next = NextTick()) wake_at(*next);
  if (std::optional<uint64_t> end = m.audio->NextEnd()) wake_at(*end);
  if (m.title_note_until) wake_at(m.title_note_until);
  if (m.settle > 0) wake_at(now + 16);
  if (std::optional<int> period = ControllerPeriod()) wake_at(now + static_cast<uint64_t>(*period));
  if (timeout != 0) m.audio->Settle();  // nothing to play until the next event: the device rests
  trace_.Flush();                       // the trace is read while the program runs
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, timeout)) {
    HandleEvent(ev);
    while (SDL_PollEvent(&ev)) HandleEvent(ev);
  }
  if (UpdateControllers()) {
    while (SDL_PollEvent(&ev)) HandleEvent(ev);
  }
  MoveWithController();
  CheckMusicEnd();
}

// ---- game controllers

std::optional<int> SdlPlatform::ControllerPeriod() const {
  const Impl& m = *impl_;
  if (!m.controllers_ready) return std::nullopt;
  bool moving = m.stick_x != 0 || m.stick_y != 0 || m.dpad[0] || m.dpad[1] || m.dpad[2] || m.dpad[3];
  if (!m.controllers.empty()) return moving ? kControllerMovingMillis : kControllerMillis;
  if (m.hotplug_until > Now()) return 100;
  return std::nullopt;
}

bool SdlPlatform::UpdateControllers() {
  Impl& m = *impl_;
  if (!ControllerPeriod()) return false;
  SDL_GameControllerUpdate();
  uint64_t now = Now();
  if (m.trigger_held && now >= m.ctrl_repeat_at && modal_depth_ == 0) {
    // A held trigger repeats as a held key does.
    PostInput(Message{MsgKind::KeyDown, 0x11, 0x40000001u});
    m.ctrl_repeat_at = now + kCtrlRepeatMillis;
  }
  return true;
}

void SdlPlatform::PushMouseButton(uint8_t button, bool down) {
  SDL_Event ev{};
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.windowID = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
  ev.button.button = button;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = x;
  ev.button.y = y;
  SDL_PushEvent(&ev);
}

void SdlPlatform::PushKey(int32_t key, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.windowID = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = key;
  ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&ev);
}

void SdlPlatform::PushWheel(int notches) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEWHEEL;
  ev.wheel.windowID = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
  ev.wheel.y = notches;
  ev.wheel.preciseY = static_cast<float>(notches);
  ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&ev);
}

void SdlPlatform::HandleControllerEvent(const SDL_Event& ev) {
  Impl& m = *impl_;
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
      if (!c) break;
      int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (m.controllers.count(id)) {
        SDL_GameControllerClose(c);
        break;
      }
      m.controllers[id] = c;
      const char* name = SDL_GameControllerName(c);
      Note("Controller", {Bool("connected", true), Utf8("name", name ? name : "")});
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = m.controllers.find(ev.cdevice.which);
      if (it == m.controllers.end()) break;
      SDL_GameControllerClose(it->second);
      m.controllers.erase(it);
      Note("Controller", {Bool("connected", false)});
      // Whatever it held is let go.
      m.stick_x = m.stick_y = 0;
      for (bool& d : m.dpad) d = false;
      if (m.trigger_held) PostInput(Message{MsgKind::KeyUp, 0x11, 0xC0000001u});
      m.trigger_held = false;
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int v = ev.caxis.value;
      auto dead = [](int value) { return std::abs(value) < kStickDeadZone ? 0 : value; };
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m.stick_x = dead(v);
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) m.stick_y = dead(v);
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // Held, the right trigger is Ctrl: the pages skip.
        if (!m.trigger_held && v >= kTriggerDown) {
          m.trigger_held = true;
          m.ctrl_repeat_at = Now() + kCtrlRepeatMillis * 3;
          PostInput(Message{MsgKind::KeyDown, 0x11, 1});
        } else if (m.trigger_held && v <= kTriggerUp) {
          m.trigger_held = false;
          PostInput(Message{MsgKind::KeyUp, 0x11, 0xC0000001u});
        }
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      bool modal = modal_depth_ > 0;
      m.settle = kSettleFrames;
      switch (ev.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          if (m.box) {
            if (down) AnswerMessageBoxKey(*m.box, SDLK_RETURN);
          } else {
            PushMouseButton(SDL_BUTTON_LEFT, down);
          }
          break;
        case SDL_CONTROLLER_BUTTON_B:
          if (m.box) {
            if (down) AnswerMessageBoxKey(*m.box, SDLK_ESCAPE);
          } else {
            PushKey(SDLK_ESCAPE, down);
          }
          break;
        case SDL_CONTROLLER_BUTTON_START:
          if (down && !modal && !(m.imgui_ready && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))) {
            Point p = PointerPos();
            PostInput(Message{MsgKind::RButtonDown, 2, PackPoint(p.x, p.y)});
          }
          break;
        case SDL_CONTROLLER_BUTTON_Y:
          if (m.settings_ui) {
            if (down) m.settings_ui->settings.auto_advance = !m.settings_ui->settings.auto_advance;
          } else if (!modal) {
            PostInput(Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, vk::kGamepadY, down ? 1u : 0xC0000001u});
          }
          break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
          if (down) PushWheel(1);
          break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
          if (down) PushWheel(-1);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: m.dpad[0] = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: m.dpad[1] = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: m.dpad[2] = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: m.dpad[3] = down; break;
        default: break;
      }
      break;
    }
    default: break;
  }
}

// The stick moves the pointer faster the further it leans; the d-pad at an
// even pace. Both in proportion to the picture's size on the screen, so the
// pointer crosses it in the same time at any scale.
void SdlPlatform::MoveWithController() {
  Impl& m = *impl_;
  if (!m.window) return;
  uint64_t now = Now();
  // A first step after a pause counts as one frame's.
  double dt = std::min<double>(static_cast<double>(now - m.move_last), 33.0) / 1000.0;
  m.move_last = now;
  double vx = 0, vy = 0;
  auto lean = [](int v) {
    double f = (std::abs(v) - kStickDeadZone) / static_cast<double>(32767 - kStickDeadZone);
    f = std::clamp(f, 0.0, 1.0);
    return (v < 0 ? -1 : 1) * f * f;  // fine near the middle
  };
  if (m.stick_x) vx += lean(m.stick_x) * kStickSpeed;
  if (m.stick_y) vy += lean(m.stick_y) * kStickSpeed;
  vy += ((m.dpad[1] ? 1 : 0) - (m.dpad[0] ? 1 : 0)) * kPadSpeed;
  vx += ((m.dpad[3] ? 1 : 0) - (m.dpad[2] ? 1 : 0)) * kPadSpeed;
  if (vx == 0 && vy == 0) {
    m.move_fx = m.move_fy = 0;
    m.moving = false;
    return;
  }
  if (!m.moving) {
    SDL_GetMouseState(&m.move_x, &m.move_y);
    m.moving = true;
  }
  double pixels = m.game.h > 0 ? m.game.h : kScreenHeight;
  m.move_fx += vx * pixels * dt;
  m.move_fy += vy * pixels * dt;
  int dx = static_cast<int>(m.move_fx), dy = static_cast<int>(m.move_fy);
  if (dx == 0 && dy == 0) return;
  m.move_fx -= dx;
  m.move_fy -= dy;
  int w = 0, h = 0;
  SDL_GetWindowSize(m.window, &w, &h);
  m.move_x = std::clamp(m.move_x + dx, 0, std::max(w - 1, 0));
  m.move_y = std::clamp(m.move_y + dy, 0, std::max(h - 1, 0));
  SDL_WarpMouseInWindow(m.window, m.move_x, m.move_y);
}

void SdlPlatform::CheckMusicEnd() {
  if (std::optional<std::string> key = impl_->audio->EndDue(Now())) MusicEnded(*key);
}

// ---- sound

bool SdlPlatform::PlayerOpen(const std::string& key, const std::string& host) { return impl_->audio->Open(key, host); }
void SdlPlatform::PlayerPlay(const std::string& key, bool from_start) { impl_->audio->Play(key, from_start, Now()); }
void SdlPlatform::PlayerStop(const std::string& key) { impl_->audio->Stop(key, Now()); }
void SdlPlatform::PlayerClose(const std::string& key) { impl_->audio->Close(key); }

bool SdlPlatform::PlayWave(std::string_view name, uint32_t flags) {
  // A sound played through holds the program until its end or a close request.
  bool ok = impl_->audio->PlayWave(files_.Resolve(name), (flags & snd::kAsync) == 0, (flags & snd::kVoice) != 0, Now(),
                                   [this] { return CloseComing(); });
  TraceWave(name, flags, ok);
  return ok;
}

std::optional<uint32_t> SdlPlatform::WaveRemaining() { return impl_->audio->WaveRemaining(Now()); }

void SdlPlatform::StopWave() {
  impl_->audio->StopWave();
  Note("Wave", {Utf8("file", ""), Int("flags", 0), Bool("stop", true)});
}

// ---- drawing

// Whether the window surface differs from what the texture holds; the
// texture's copy is brought up to date.
bool SdlPlatform::SurfaceChanged() {
  Impl& m = *impl_;
  if (m.shown_valid && m.shown == surface_.pixels) return false;
  m.shown = surface_.pixels;
  m.shown_valid = true;
  return true;
}

Rect SdlPlatform::ChangedRect() {
  Impl& m = *impl_;
  const int w = surface_.width, h = surface_.height;
  if (!m.shown_valid || m.shown.size() != surface_.pixels.size()) {
    m.shown = surface_.pixels;
    m.shown_valid = true;
    return Rect{0, 0, w, h};
  }
  Rect r{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const uint32_t* now = surface_.row(y);
    uint32_t* was = m.shown.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    if (std::memcmp(now, was, sizeof(uint32_t) * static_cast<size_t>(w)) == 0) continue;
    int left = 0, right = w;
    while (now[left] == was[left]) ++left;
    while (now[right - 1] == was[right - 1]) --right;
    std::memcpy(was + left, now + left, sizeof(uint32_t) * static_cast<size_t>(right - left));
    r = Rect{std::min(r.left, left), std::min(r.top, y), std::max(r.right, right), y + 1};
  }
  return r.empty() ? Rect{} : r;
}

bool SdlPlatform::PresentPart(const Rect& changed) {
  Impl& m = *impl_;
  // The software renderer draws into the window's own surface, which still
  // holds the menu bar and the rest of the last frame: only the changed part
  // of the picture is copied and sent to the screen.
  if (!m.software || !m.framed || m.box || m.popup || m.settle > 0 || m.font.dirty() || !m.note.empty()) return false;
  int scale = m.game.w / kScreenWidth;
  if (scale < 1 || m.game.h != kScreenHeight * scale) return false;
  SDL_Rect src{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
  SDL_Rect dst{m.game.x + src.x * scale, m.game.y + src.y * scale, src.w * scale, src.h * scale};
  const uint32_t* first = surface_.row(src.y) + src.x;
  SDL_UpdateTexture(m.texture, &src, first, surface_.width * 4);
  SDL_RenderCopy(m.renderer, m.texture, &src, &dst);
  SDL_RenderFlush(m.renderer);  // the renderer batches its copies: they reach the surface first
  SDL_UpdateWindowSurfaceRects(m.window, &dst, 1);
  return true;
}

void SdlPlatform::Render(bool upload) {
  Impl& m = *impl_;
  if (!m.renderer || !m.imgui_ready) return;
  if (m.options.verbose && !m.font_said) {
    // Said once the settings have chosen the font, with the first picture.
    m.font_said = true;
    std::cerr << FontLine(CurrentFont()) << "\n";
  }
  if (m.font.dirty()) {
    m.font.Build();
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_CreateFontsTexture();
  }
  if (m.history) {
    // The history stands over the dimmed picture: drawn anew every frame it is open.
    m.history->view.Draw(surface_, m.overlay, glyphs(), m.history_font);
    SDL_UpdateTexture(m.texture, nullptr, m.overlay.pixels.data(), m.overlay.width * 4);
    m.shown_valid = false;
  } else if (upload) {
    SDL_UpdateTexture(m.texture, nullptr, surface_.pixels.data(), surface_.width * 4);
  }
  // Black around the picture; where the picture fills everything below the
  // menu bar (which draws its own background) nothing needs clearing.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  bool covered = m.game.x <= 0 && m.game.y <= m.menu_height && m.game.x + m.game.w >= w && m.game.y + m.game.h >= h;
  if (!covered) {
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
  }
  SDL_RenderCopy(m.renderer, m.texture, nullptr, &m.game);

  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  if (m.pointer_known) ImGui::GetIO().MousePos = m.pointer;
  ImGui::NewFrame();
  bool modal = modal_depth_ > 0;
  if (m.menu) {
    // The menu bar is there but cannot be used while a dialog is open.
    ImGui::BeginDisabled(modal);
    std::optional<uint32_t> chosen = DrawMenuBar(window_spec().menu, m.close_menu);
    m.close_menu = false;
    ImGui::EndDisabled();
    if (chosen && !modal) PostInput(Message{MsgKind::Command, *chosen, 0});
  }
  if (!m.note.empty()) {
    // In the menu bar's right end, or without one over the picture's corner.
    ImVec2 at = m.menu ? ImVec2(static_cast<float>(m.game.x + m.game.w), 0.0f)
                       : ImVec2(static_cast<float>(m.game.x + m.game.w), static_cast<float>(m.game.y));
    DrawNote(m.note, at, m.menu ? static_cast<float>(m.menu_height) : 0.0f);
  }
  if (m.auto_mark && !m.history) {
    DrawAutoAdvanceMark(ImVec2(static_cast<float>(m.game.x), static_cast<float>(m.game.y)),
                        ImVec2(static_cast<float>(m.game.x + m.game.w), static_cast<float>(m.game.y + m.game.h)));
  }
  if (m.settings_ui) DrawSettings(*m.settings_ui);
  if (m.box) DrawMessageBox(*m.box);
  if (m.popup) DrawPopup(*m.popup);
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(m.renderer);
  m.framed = true;
  if (m.settle > 0) --m.settle;
  // While a menu is open it is drawn frame after frame, so it takes its
  // items' size at once and follows the pointer from title to title.
  if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) m.settle = std::max(m.settle, 1);
}

void SdlPlatform::PresentIfChanged() {
  Impl& m = *impl_;
  if (m.settle > 0) {
    Render(SurfaceChanged());
    return;
  }
  Rect changed = ChangedRect();
  if (!changed.empty() && !PresentPart(changed)) Render(true);
}

void SdlPlatform::Present() {
  Impl& m = *impl_;
  if (m.software && m.framed && !m.box && !m.popup && !m.history && !m.settings_ui && !m.auto_mark && m.note.empty() &&
      m.settle == 0 && !m.font.dirty()) {
    // A transition's step: only the picture changes. The software renderer's
    // surface still holds the menu bar as last drawn (no input reaches it
    // while a step runs), so the picture alone is copied and shown.
    SDL_UpdateTexture(m.texture, nullptr, surface_.pixels.data(), surface_.width * 4);
    SDL_RenderCopy(m.renderer, m.texture, nullptr, &m.game);
    SDL_RenderPresent(m.renderer);
  } else {
    Render(true);
  }
  m.shown_valid = false;
  impl_->last_present = Micros();
}

bool SdlPlatform::CloseComing() {
  Impl& m = *impl_;
  if (TakeCloseSignal()) return true;
  uint64_t now = Micros();
  if (now < m.close_checked + kCloseCheckMicros) return false;
  m.close_checked = now;
  // The events stay queued for the loop; only a close among them is looked for.
  SDL_PumpEvents();
  SDL_Event events[64];
  int quits = SDL_PeepEvents(events, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT);
  int n = quits > 0 ? 0 : SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  bool close = quits > 0;
  for (int i = 0; i < n && !close; ++i) close = events[i].window.event == SDL_WINDOWEVENT_CLOSE;
  if (close) RequestClose();
  return closing();
}

void SdlPlatform::PresentAndPace(uint32_t micros) {
  Impl& m = *impl_;
  // Once a close request has come, the rest of a transition goes by at once.
  if (CloseComing()) return;
  uint64_t now = Micros();
  // A step long after the previous one starts a new transition.
  if (now > m.pace_last + 50000 || m.pace_target < now - 100000) m.pace_target = now;
  m.pace_target += micros;
  if (now >= m.last_present + 16000) {  // about sixty pictures a second
    Present();
    trace_.Flush();
  }
  now = Micros();
  // The step's wait, in short slices that each look for a close request.
  uint64_t wait = m.pace_target > now ? (m.pace_target - now) / 1000 : 0;
  while (wait > 0 && !CloseComing()) {
    uint32_t slice = static_cast<uint32_t>(std::min<uint64_t>(wait, kWaitSliceMillis));
    SDL_Delay(slice);
    wait -= slice;
  }
  m.pace_last = Micros();
}

void SdlPlatform::SetScreenshotPrefix(std::string prefix) { impl_->screenshot_prefix = std::move(prefix); }

void SdlPlatform::SetTitleNote(const std::string& note) {
  Impl& m = *impl_;
  if (!m.window) return;
  std::string title = note.empty() ? m.title : m.title + "  —  " + note;
  SDL_SetWindowTitle(m.window, title.c_str());
  m.title_note_until = note.empty() ? 0 : Now() + 3000;
  // The window shows it too (drawn with the next frame, and taken away with
  // the one after it ends).
  m.font.Require(note);
  m.note = note;
  m.settle = std::max(m.settle, 1);
}

void SdlPlatform::SaveScreenshot() {
  Impl& m = *impl_;
  // The first free number, from where the last one left off.
  for (int tries = 0; tries < 1000; ++tries) {
    char name[32];
    std::snprintf(name, sizeof name, "quillo-%03d.png", ++m.screenshot_number % 1000);
    std::string path = m.screenshot_prefix + name;
    // Whatever stands at the name keeps it: a file, a folder, a named pipe,
    // a link even where it leads nowhere.
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::symlink_status(files_.Resolve(path), ec);
    if (status.type() != std::filesystem::file_type::not_found) continue;
    std::vector<uint8_t> png = EncodePng(surface_);
    bool ok = !png.empty() && ReplaceFile(path, png.data(), png.size()) == ReplaceResult::kReplaced;
    SetTitleNote(ok ? std::string("screenshot ") + name + " saved" : std::string("screenshot could not be saved"));
    return;
  }
}

// ---- the loop

int SdlPlatform::Run() {
  while (WindowAlive() && !quit()) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) HandleEvent(ev);
    PumpLoop(false);
    if (!WindowAlive() || quit()) break;
    PresentIfChanged();
    WaitForEvents();
  }
  return quit_code();
}

template <typename Done>
void SdlPlatform::ModalLoop(Done done) {
  Impl& m = *impl_;
  ++modal_depth_;
  m.settle = kSettleFrames;
  UpdateSystemPointer();
  while (WindowAlive() && !quit() && !closing() && !done()) {
    PumpLoop(true);
    if (closing()) break;
    Render(SurfaceChanged());
    if (done()) break;
    WaitForEvents();
  }
  --modal_depth_;
  m.settle = kSettleFrames;
  UpdateSystemPointer();
}

int SdlPlatform::MessageBox(std::string_view text, std::string_view caption, uint32_t style) {
  Impl& m = *impl_;
  MessageBoxUi box{SjisToUtf8(text), SjisToUtf8(caption), style, 0};
  bool yes_no = (style & mb::kButtonsMask) == mb::kYesNo;
  if (m.imgui_ready && m.window) {
    m.font.Require(box.text + box.caption);
    MessageBoxUi* outer = m.box;
    m.box = &box;
    ModalLoop([&] { return box.answer != 0; });
    m.box = outer;
  }
  // A box that a close request ended is answered as Esc answers it.
  if (box.answer == 0 && closing()) box.answer = yes_no ? mb::kIdNo : mb::kIdOk;
  bool by_default = box.answer == 0;
  if (by_default) box.answer = yes_no ? mb::kIdYes : mb::kIdOk;
  TraceMessageBox(text, caption, style, box.answer, by_default);
  return box.answer;
}

// ---- the text history, the settings panel, the auto-advance mark

void SdlPlatform::ShowHistory(const std::vector<HistoryPage>& pages, const FontSpec& font) {
  Impl& m = *impl_;
  TraceHistory(true, pages.size(), {}, 0);
  HistoryUi ui(pages);
  if (m.imgui_ready && m.window && !m.history) {
    if (m.history_font == 0) m.history_font = glyphs().AddFont(font);
    int wx = 0, wy = 0, x = 0, y = 0;
    SDL_GetMouseState(&wx, &wy);
    if (ToClient(wx, wy, x, y)) ui.view.Hover(x, y);
    m.history = &ui;
    ModalLoop([&] { return ui.closed; });
    if (!ui.closed && closing()) ui.how = "close";
    m.history = nullptr;
    m.shown_valid = false;  // the picture comes back
  }
  TraceHistory(false, pages.size(), ui.how, ui.view.offset());
}

void SdlPlatform::HandleHistoryEvent(const SDL_Event& ev) {
  Impl& m = *impl_;
  HistoryUi& ui = *m.history;
  m.settle = kSettleFrames;
  auto close = [&](const char* how) {
    ui.closed = true;
    ui.how = how;
  };
  HistoryView::Result r;
  int x = 0, y = 0;
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      m.pointer_known = true;
      m.pointer = ImVec2(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      if (ToClient(ev.motion.x, ev.motion.y, x, y))
        ui.view.Hover(x, y);
      else
        ui.view.Hover(-1, -1);
      return;
    case SDL_MOUSEWHEEL: {
      int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
      r = ui.view.Wheel(notches);
      if (r.outcome == HistoryView::Outcome::kClose) close("wheel");
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT) {
        // Outside the picture is outside the panel.
        if (!ToClient(ev.button.x, ev.button.y, x, y)) x = y = -1;
        r = ui.view.Click(x, y);
        if (r.outcome == HistoryView::Outcome::kClose) {
          close("click");
          SwallowRelease(MsgKind::LButtonUp);
        } else if (r.outcome == HistoryView::Outcome::kPlayVoice) {
          PlayWave(r.voice, snd::kAsync | snd::kVoice);
        }
      } else if (ev.button.button == SDL_BUTTON_RIGHT) {
        close("rbutton");
        SwallowRelease(MsgKind::RButtonUp);
      }
      return;
    case SDL_KEYDOWN:
      if (ev.key.keysym.sym == SDLK_ESCAPE && !ev.key.repeat) {
        close("esc");
        SwallowRelease(MsgKind::KeyUp, 0x1B);
      }
      return;
    default: return;
  }
}

int SdlPlatform::LargestScale() const {
  const Impl& m = *impl_;
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  int chrome = kCaptionHeight + m.menu_height;
  return std::max(1, std::min(usable.w / kScreenWidth, (usable.h - chrome) / kScreenHeight));
}

void SdlPlatform::SetWindowMode(int scale, bool fullscreen) {
  Impl& m = *impl_;
  if (!m.window) return;
  bool now_full = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (scale != m.applied_scale) {
    m.applied_scale = scale;
    int n = scale > 0 ? scale : LargestScale();
    // The window's size for when it is not full screen.
    if (now_full) SDL_SetWindowFullscreen(m.window, 0);
    SDL_SetWindowSize(m.window, kScreenWidth * n, kScreenHeight * n + m.menu_height);
    if (now_full) SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  if (fullscreen != now_full) SDL_SetWindowFullscreen(m.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Layout();
}

void SdlPlatform::ApplySettings(const PlayerSettings& s) {
  Backend::ApplySettings(s);
  Impl& m = *impl_;
  // The menus and dialogs are drawn in the story text's font too.
  if (std::string path = CurrentFont().path; !path.empty() && path != m.font_path) {
    m.font_path = path;
    if (m.imgui_ready) m.font.Reload(path);
  }
  impl_->audio->SetVolumes(s.music_volume, s.voice_volume, s.effects_volume);
  SetWindowMode(s.window_scale, s.fullscreen);
}

void SdlPlatform::SettingsPanel(PlayerSettings& settings) {
  Impl& m = *impl_;
  SettingsUi ui;
  ui.settings = settings;
  if (m.window) ui.settings.fullscreen = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  ui.largest_scale = LargestScale();
  if (m.imgui_ready && m.window && !m.settings_ui) {
    m.font.Require(SettingsText());
    m.settings_ui = &ui;
    PlayerSettings applied = ui.settings;
    // What the player changes applies at once, the window's size when the
    // slider is let go of as much as the volumes while they move.
    ModalLoop([&] {
      const PlayerSettings& s = ui.settings;
      if (s.music_volume != applied.music_volume || s.voice_volume != applied.voice_volume ||
          s.effects_volume != applied.effects_volume) {
        m.audio->SetVolumes(s.music_volume, s.voice_volume, s.effects_volume);
      }
      if (s.window_scale != applied.window_scale || s.fullscreen != applied.fullscreen) {
        SetWindowMode(s.window_scale, s.fullscreen);
      }
      applied = s;
      return ui.closed;
    });
    m.settings_ui = nullptr;
  }
  settings = ui.settings;
  Note("SettingsPanel",
       {Bool("default", false), Int("music_volume", settings.music_volume), Int("voice_volume", settings.voice_volume),
        Int("effects_volume", settings.effects_volume), Int("window_scale", settings.window_scale),
        Bool("fullscreen", settings.fullscreen), Int("history_pages", settings.history_pages),
        Int("auto_speed", settings.auto_speed), Bool("auto_advance", settings.auto_advance)});
}

void SdlPlatform::ShowAutoAdvanceMark(bool shown) {
  Backend::ShowAutoAdvanceMark(shown);
  impl_->auto_mark = shown;
  impl_->settle = kSettleFrames;
}

void SdlPlatform::TrackPopupMenu(const std::vector<MenuItem>& items, int x, int y) {
  Impl& m = *impl_;
  PopupUi popup;
  popup.items = &items;
  const SDL_Rect& g = m.game;
  popup.anchor =
      ImVec2(g.x + static_cast<float>(x) * g.w / kScreenWidth, g.y + static_cast<float>(y) * g.h / kScreenHeight);
  if (m.imgui_ready && m.window && !m.popup) {
    m.font.Require(MenuText(items));
    m.popup = &popup;
    ModalLoop([&] { return popup.closed; });
    m.popup = nullptr;
  }
  Note("PopupMenu", {Int("x", x), Int("y", y), Int("choice", popup.chosen ? static_cast<int64_t>(*popup.chosen) : -1)});
  if (popup.chosen) PostInput(Message{MsgKind::Command, *popup.chosen, 0});
}

}  // namespace quillo
