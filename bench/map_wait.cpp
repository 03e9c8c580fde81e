// Waits on the X display for a top-level window of a class to be mapped and
// prints when it happened, as CLOCK_REALTIME nanoseconds (the clock of
// `date +%s%N`); exits 1 after TIMEOUT_MS.
//   map_wait CLASS TIMEOUT_MS [X,Y,RRGGBB ...]
// With points it then watches the window's pixels and prints a second time:
// when every point shows its colour (each channel within 12), as the
// picture at them is wholly on the screen. A point's Y counts from the top
// of a 480-line picture at the window's bottom edge (above it a menu bar
// may stand). It is started before the program it measures and tells when
// it watches by printing "ready" on its own line.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::string Lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The class hint of the window or of one of its children (a window manager
// may wrap the program's window in a frame).
bool HasClass(Display* d, Window w, const std::string& wanted, int depth = 0) {
  XClassHint hint{};
  if (XGetClassHint(d, w, &hint)) {
    bool match = Lower(hint.res_class) == wanted || Lower(hint.res_name) == wanted;
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (match) return true;
  }
  if (depth >= 2) return false;
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return false;
  bool found = false;
  for (unsigned i = 0; i < n && !found; ++i) found = HasClass(d, children[i], wanted, depth + 1);
  if (children) XFree(children);
  return found;
}

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Probe {
  int x, y;
  int r, g, b;
};

bool Shows(Display* d, Window w, const std::vector<Probe>& probes) {
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, w, &attrs)) return false;
  for (const Probe& p : probes) {
    int y = attrs.height - 480 + p.y;
    if (p.x >= attrs.width || y < 0 || y >= attrs.height) return false;
    XImage* image = XGetImage(d, w, p.x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    unsigned long pixel = XGetPixel(image, 0, 0);
    int r = static_cast<int>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
    int g = static_cast<int>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
    int b = static_cast<int>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
    XDestroyImage(image);
    if (std::abs(r - p.r) > 12 || std::abs(g - p.g) > 12 || std::abs(b - p.b) > 12) return false;
  }
  return true;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: map_wait CLASS TIMEOUT_MS [X,Y,RRGGBB ...]\n");
    return 2;
  }
  std::vector<Probe> probes;
  for (int i = 3; i < argc; ++i) {
    Probe p{};
    unsigned rgb = 0;
    if (std::sscanf(argv[i], "%d,%d,%x", &p.x, &p.y, &rgb) != 3) {
      std::fprintf(stderr, "map_wait: %s is no X,Y,RRGGBB\n", argv[i]);
      return 2;
    }
    p.r = static_cast<int>(rgb >> 16 & 255);
    p.g = static_cast<int>(rgb >> 8 & 255);
    p.b = static_cast<int>(rgb & 255);
    probes.push_back(p);
  }
  std::string wanted = Lower(argv[1]);
  int64_t deadline = NowNs() + std::strtoll(argv[2], nullptr, 10) * 1000000;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "map_wait: no display\n");
    return 2;
  }
  // The window may go before its pixels are read.
  XSetErrorHandler(IgnoreErrors);
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  std::printf("ready\n");
  std::fflush(stdout);
  while (NowNs() < deadline) {
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type != MapNotify) continue;
      int64_t at = NowNs();
      XWindowAttributes attrs{};
      // A window that is mapped and large enough to be the program's, not a
      // one-pixel helper window.
      if (XGetWindowAttributes(d, ev.xmap.window, &attrs) && attrs.width >= 320 &&
          HasClass(d, ev.xmap.window, wanted)) {
        std::printf("%lld\n", static_cast<long long>(at));
        std::fflush(stdout);
        if (probes.empty()) {
          XCloseDisplay(d);
          return 0;
        }
        // Every 2 ms until the points show their colours.
        while (NowNs() < deadline) {
          if (Shows(d, ev.xmap.window, probes)) {
            std::printf("%lld\n", static_cast<long long>(NowNs()));
            XCloseDisplay(d);
            return 0;
          }
          timespec pause{0, 2000000};
          nanosleep(&pause, nullptr);
        }
        XCloseDisplay(d);
        return 1;
      }
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 50);
  }
  XCloseDisplay(d);
  return 1;
}
