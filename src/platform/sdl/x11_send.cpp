/*
 * Attach checks once that the window's surface and its X visual agree on pixel layout, then keeps
 * the display, window and graphics context that Send draws with. Send wraps the surface's own
 * memory in an XImage and puts each clipped rectangle from it. A false result leaves the present
 * to the caller, and without X11 support Send returns nothing else.
 */
#include "platform/sdl/x11_send.h"

#include <SDL_syswm.h>

#include <algorithm>

namespace quillo {

#if defined(SDL_VIDEO_DRIVER_X11)

struct X11Send::State {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  int depth = 0;
  unsigned long red = 0, green = 0, blue = 0;
};

// Defined here rather than in the header because unique_ptr needs State complete to destroy it.
X11Send::X11Send() = default;
X11Send::~X11Send() = default;

void X11Send::Attach(SDL_Window* window) {
  // Dropping the old state first means that any early return below leaves the object not ready,
  // not tied to a previous window.
  Detach();
  SDL_SysWMinfo info;
  // SDL reads this version to decide how to fill the struct, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4) return;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) || !attributes.visual) return;
  const Visual& visual = *attributes.visual;
  // The surface's layout is the visual's (SDL makes it so); anything else
  // stays with SDL.
  if (visual.red_mask != surface->format->Rmask || visual.green_mask != surface->format->Gmask ||
      visual.blue_mask != surface->format->Bmask || (attributes.depth != 24 && attributes.depth != 32)) {
    return;
  }
  auto state = std::make_unique<State>();
  state->display = info.info.x11.display;
  state->window = info.info.x11.window;
  XGCValues values{};
  values.graphics_exposures = False;  // nothing comes back for a copy either
  state->gc = XCreateGC(state->display, state->window, GCGraphicsExposures, &values);
  if (!state->gc) return;
  state->depth = attributes.depth;
  state->red = visual.red_mask;
  state->green = visual.green_mask;
  state->blue = visual.blue_mask;
  state_ = std::move(state);
}

void X11Send::Detach() {
  if (!state_) return;
  XFreeGC(state_->display, state_->gc);
  XFlush(state_->display);
  state_.reset();
}

bool X11Send::Send(SDL_Window* window, const SDL_Rect* rects, int count) {
  if (!state_) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4 || !surface->pixels) return false;
  // Sizes are summed before clipping, at four bytes a pixel, and before anything is sent, so a
  // refusal is all or nothing. One 200x160 rectangle makes 128000 bytes and passes the limit of
  // 131072; 200x170 makes 136000 and is refused.
  size_t bytes = 0;
  for (int i = 0; i < count; ++i) {
    bytes += static_cast<size_t>(std::max(rects[i].w, 0)) * static_cast<size_t>(std::max(rects[i].h, 0)) * 4;
  }
  if (bytes > kX11SendBytes) return false;
  // Only a stack header over the surface's pixels, which SDL still owns; XDestroyImage would try
  // to free them.
  XImage image{};
  image.width = surface->w;
  image.height = surface->h;
  image.format = ZPixmap;
  image.data = static_cast<char*>(surface->pixels);
  image.byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = state_->depth;
  image.bytes_per_line = surface->pitch;
  image.bits_per_pixel = 32;
  image.red_mask = state_->red;
  image.green_mask = state_->green;
  image.blue_mask = state_->blue;
  if (!XInitImage(&image)) return false;
  for (int i = 0; i < count; ++i) {
    // Source and destination share these coordinates. With x = -5 and w = 20, left is 0 and right
    // is 15, so 15 columns are sent.
    int left = std::max(rects[i].x, 0), top = std::max(rects[i].y, 0);
    int right = std::min(rects[i].x + rects[i].w, surface->w), bottom = std::min(rects[i].y + rects[i].h, surface->h);
    if (right <= left || bottom <= top) continue;
    XPutImage(state_->display, state_->window, state_->gc, &image, left, top, left, top,
              static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
  }
  XFlush(state_->display);  // on its way now, not with the next event read
  return true;
}

#else  // SDL without X11: always through SDL

struct X11Send::State {};
X11Send::X11Send() = default;
X11Send::~X11Send() = default;
void X11Send::Attach(SDL_Window*) {}
void X11Send::Detach() {}
bool X11Send::Send(SDL_Window*, const SDL_Rect*, int) { return false; }

#endif

}  // namespace quillo
