#pragma once
// Sends parts of the window to the X server without waiting for its answer.
// SDL's framebuffer update on X11 ends every present with a round trip
// (XSync): the program blocks until the server answers, one more wakeup per
// frame. For the small parts an animation changes this sends the window
// surface's pixels with a plain PutImage on SDL's own connection instead:
// the pixels go into the request at once (the surface may be drawn again
// straight away, nothing half-read), the server takes the connection's
// requests in order (after every earlier present SDL made), and nothing comes
// back to wait for.

#include <SDL.h>

#include <cstddef>
#include <memory>

namespace quillo {

// The most pixels' bytes sent this way in one present: they fit in the
// connection's socket buffer, so the write does not wait for the server
// either. Larger presents (whole frames) go through SDL's shared memory.
inline constexpr size_t kX11SendBytes = 128 * 1024;

class X11Send {
 public:
  X11Send();
  ~X11Send();
  X11Send(const X11Send&) = delete;
  X11Send& operator=(const X11Send&) = delete;

  // Ready for this window when it is on an X11 display and its surface
  // holds 32-bit pixels laid out as the window's visual wants them.
  void Attach(SDL_Window* window);
  // Let go of the server's resources while the window is still there.
  void Detach();
  bool ready() const { return state_ != nullptr; }
  // Sends these rectangles of the window surface (clipped to it); false,
  // with nothing sent, when not ready or they are too large.
  bool Send(SDL_Window* window, const SDL_Rect* rects, int count);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillo
