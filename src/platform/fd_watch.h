#pragma once
// A thread that sleeps until a descriptor has bytes to read, reads them all
// and calls back: how a loop that sleeps until its next event is woken by
// something outside it (a signal, a device plugged in).

#include <functional>
#include <thread>

namespace quillo {

class FdWatch {
 public:
  FdWatch() = default;
  ~FdWatch() { Stop(); }
  FdWatch(const FdWatch&) = delete;
  FdWatch& operator=(const FdWatch&) = delete;

  // Calls `readable` on the watch's thread each time the non-blocking `fd`
  // had bytes (read and dropped here, at most 4 KiB at a time, aligned for
  // any record). False when the thread cannot be set up.
  bool Start(int fd, std::function<void()> readable);
  // Stops the thread and waits for it; `fd` is the caller's to close then.
  void Stop();

 private:
  int stop_[2] = {-1, -1};  // a pipe: a byte in it stops the thread
  std::thread thread_;
};

}  // namespace quillo
