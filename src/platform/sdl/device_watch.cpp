#include "platform/sdl/device_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace quillo {

bool DeviceWatch::Start(const char* folder, std::function<void()> changed) {
  if (thread_.joinable()) return true;
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return false;
  if (::inotify_add_watch(inotify_, folder, IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0 ||
      ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(inotify_);
    inotify_ = -1;
    return false;
  }
  int fd = inotify_, wake = wake_[0];
  thread_ = std::thread([fd, wake, changed = std::move(changed)] {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents) return;
      bool any = false;
      while (::read(fd, buffer, sizeof buffer) > 0) any = true;
      if (any) changed();
    }
  });
  return true;
}

DeviceWatch::~DeviceWatch() {
  if (thread_.joinable()) {
    char stop = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : {inotify_, wake_[0], wake_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace quillo
