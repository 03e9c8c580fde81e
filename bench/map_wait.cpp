// Waits on the X display for a top-level window of a class to be mapped and
// prints when it happened, as CLOCK_REALTIME nanoseconds (the clock of
// `date +%s%N`); exits 1 after TIMEOUT_MS.
//   map_wait CLASS TIMEOUT_MS
// It is started before the program it measures and tells when it watches
// by printing "ready" on its own line.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: map_wait CLASS TIMEOUT_MS\n");
    return 2;
  }
  std::string wanted = Lower(argv[1]);
  int64_t deadline = NowNs() + std::strtoll(argv[2], nullptr, 10) * 1000000;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "map_wait: no display\n");
    return 2;
  }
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
      if (XGetWindowAttributes(d, ev.xmap.window, &attrs) && attrs.width >= 320 && HasClass(d, ev.xmap.window, wanted)) {
        std::printf("%lld\n", static_cast<long long>(at));
        XCloseDisplay(d);
        return 0;
      }
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 50);
  }
  XCloseDisplay(d);
  return 1;
}
