// The window: its creation, the renderer that presents it, its size and
// full screen, and the system pointer over it.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "imgui_impl_sdl.h"
#include "imgui_impl_sdlrenderer.h"
#include "platform/codec.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace quillo {

namespace {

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
  SDL_SetWindowMinimumSize(m.window, kScreenWidth, kScreenHeight + m.menu_height);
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
// Either way the picture is scaled with nearest pixels, and smoothly for
// the last part of a fractional scale (sdl_scale.cpp).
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
  const char* wait = std::getenv("QUILLO_PRESENT_WAIT");
  if (m.software && !(wait && std::strcmp(wait, "1") == 0)) m.x11_send.Attach(m.window);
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
  PictureLayout p = LayOutPicture(w, h, m.MenuSpace(), m.whole_scale);
  m.game = SDL_Rect{p.x, p.y, p.w, p.h};
  m.step = p.step;
  m.settle = kSettleFrames;
  UpdateMenuBarHiding();
}

void SdlPlatform::UpdateMenuBarHiding() {
  Impl& m = *impl_;
  bool hidden = m.bar_hidden;
  if (!m.menu || !m.Fullscreen() || !m.bar_hides) {
    hidden = false;
  } else if (m.pointer_known && m.pointer.y <= 1) {
    hidden = false;  // the pointer reached the top edge
  } else if (!m.MenuOpen() && (!m.pointer_known || m.pointer.y >= static_cast<float>(m.menu_height))) {
    hidden = true;
  }
  if (hidden == m.bar_hidden) return;
  m.bar_hidden = hidden;
  m.settle = kSettleFrames;  // whole frames, with the bar or the picture under it
  Note("MenuBar", {Bool("shown", !hidden)});
}

void SdlPlatform::ToggleFullscreen() {
  Impl& m = *impl_;
  bool on = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(m.window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Layout();
}

bool SdlPlatform::ToClient(int wx, int wy, int& cx, int& cy) const {
  const SDL_Rect& g = impl_->game;
  return WindowToPicture(PictureLayout{g.x, g.y, g.w, g.h, impl_->step}, wx, wy, cx, cy);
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
  bool ui = modal_depth_ > 0 || (m.MenuBarShown() && wy < m.menu_height) ||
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
  const bool* d = impl_->dpad;
  if (d[0] || d[1] || d[2] || d[3]) impl_->dpad_pinned = true;
  const SDL_Rect& g = impl_->game;
  if (!impl_->window || !(SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_INPUT_FOCUS)) return;
  int wx = g.x + static_cast<int>((x + 0.5) * g.w / kScreenWidth);
  int wy = g.y + static_cast<int>((y + 0.5) * g.h / kScreenHeight);
  SDL_WarpMouseInWindow(impl_->window, wx, wy);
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

}  // namespace quillo
