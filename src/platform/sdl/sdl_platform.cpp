// The backend opened and closed, its clocks, the sound, the settings
// applied, and the message loop. The window, the input, presenting and the
// modal loops have files of their own (sdl_platform_impl.h says which).
#include "platform/sdl/sdl_platform.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "imgui_impl_sdl.h"
#include "imgui_impl_sdlrenderer.h"
#include "platform/font_lookup.h"
#include "platform/sdl/sdl_platform_impl.h"
#include "platform/sdl/single_instance.h"

namespace quillo {

SdlPlatform::SdlPlatform(FileStore& files, Trace& trace, const SdlOptions& options)
    : Backend(files, trace), impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  RecordTextInto(&impl_->sharp.layer);  // sharp text is on until the settings say otherwise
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
  if (m.step_texture) SDL_DestroyTexture(m.step_texture);
  m.sharp.Forget();
  if (m.texture) SDL_DestroyTexture(m.texture);
  m.x11_send.Detach();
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
// True when SDL's video driver is a real display's (not its stand-ins
// without one).
bool OnADisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Starts SDL's video on the display. A display that is named (DISPLAY,
// WAYLAND_DISPLAY) but refuses the connection for a moment, as an X server
// busy with other clients can, is asked again for about a second before the
// program gives up; without one it gives up at once.
bool InitVideo(std::string& error) {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  bool named = set("DISPLAY") || set("WAYLAND_DISPLAY");
  constexpr int kTries = 10;
  constexpr uint32_t kBetweenTries = 100;  // ms
  for (int attempt = 1;; ++attempt) {
    bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (started && OnADisplay()) return true;
    bool last = !named || attempt == kTries;
    if (last) {
      if (!started) {
        error = std::string("quillo: no display to open the window on (") + SDL_GetError() +
                "); run with --headless to play without a window";
      } else {
        const char* driver = SDL_GetCurrentVideoDriver();
        error = std::string("quillo: no display to open the window on (the video driver is \"") +
                (driver ? driver : "none") + "\"); run with --headless to play without a window";
        SDL_Quit();
      }
      return false;
    }
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Delay(kBetweenTries);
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
  // The close button comes as the window's close event alone, which may ask
  // first; no quit event follows it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!InitVideo(error)) return false;
  m.sdl_ready = true;
  m.font_path = CurrentFont().path;
  if (m.font_path.empty()) {
    error = kNoJapaneseFontMessage;
    return false;
  }
  m.start = SDL_GetTicks64();
  StartOwnEvents();
  return true;
}

// The program's own events and who sends them: the close signals, new
// input devices, MIDI pieces' ends, later copies' raise requests and the
// game's changed files.
void SdlPlatform::StartOwnEvents() {
  Impl& m = *impl_;
  m.raise_event = SDL_RegisterEvents(5);
  m.music_event = m.raise_event + 1;
  m.device_event = m.raise_event + 2;
  m.signal_event = m.raise_event + 3;
  m.reload_event = m.raise_event + 4;
  if (m.options.watch) {
    uint32_t reload = m.reload_event;
    if (!m.file_watch.Start(".") || !m.file_watch.Wake([reload] {
          SDL_Event event{};
          event.type = reload;
          SDL_PushEvent(&event);
        })) {
      TellPlayer("quillo: cannot watch the game folder: --watch reloads nothing (Shift+R still does)");
    }
  }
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
  if (FolderHasMidi(".")) m.audio->CheckSoundFontAhead();
  if (m.options.instance) {
    uint32_t raise = m.raise_event;
    m.options.instance->Listen([raise] {
      SDL_Event event{};
      event.type = raise;
      SDL_PushEvent(&event);
    });
  }
}

uint64_t SdlPlatform::Now() const { return SDL_GetTicks64() - impl_->start; }

int64_t SdlPlatform::CalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

CalendarTime SdlPlatform::LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return CalendarTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday};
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

void SdlPlatform::ApplySettings(const PlayerSettings& s) {
  Backend::ApplySettings(s);
  Impl& m = *impl_;
  // The menus and dialogs are drawn in the story text's font too.
  if (std::string path = CurrentFont().path; !path.empty() && path != m.font_path) {
    m.font_path = path;
    m.sharp.Forget();  // the sharp text's glyphs come from the new font
    if (m.imgui_ready) m.font.Reload(path);
  }
  impl_->audio->SetVolumes(s.music_volume, s.voice_volume, s.effects_volume);
  m.bar_hides = s.menu_bar_hides;
  m.whole_scale = s.whole_scale;
  ApplyTextSetting(s.sharp_text);
  SetWindowMode(s.window_scale, s.fullscreen);
  Layout();
}

}  // namespace quillo
