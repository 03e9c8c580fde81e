/*
 * Runs a callback on a background thread when a descriptor has bytes to read, until Stop wakes
 * that thread through a pipe and joins it.
 */
#include "platform/fd_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace quillo {

bool FdWatch::Start(int fd, std::function<void()> readable) {
  if (thread_.joinable()) return true;
  if (fd < 0 || ::pipe2(stop_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  int stop = stop_[0];
  thread_ = std::thread([fd, stop, readable = std::move(readable)] {
    alignas(std::max_align_t) char buffer[4096];
    for (;;) {
      pollfd p[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents) return;
      // Draining until read fails needs a non-blocking fd; three bytes already waiting give one
      // call, not three.
      bool any = false;
      while (::read(fd, buffer, sizeof buffer) > 0) any = true;
      if (any) readable();
    }
  });
  return true;
}

void FdWatch::Stop() {
  if (thread_.joinable()) {
    char stop = 1;
    [[maybe_unused]] ssize_t n = ::write(stop_[1], &stop, 1);
    thread_.join();
  }
  // Closed only after the join, because the thread polls the pipe's read end until it returns.
  for (int& fd : stop_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace quillo
