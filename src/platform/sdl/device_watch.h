#pragma once
// Wakes the message loop when an input device appears, so that a game
// controller plugged in while nothing else happens is found at once: the
// loop otherwise sleeps until the next event or timer (it never polls
// while idle). One thread, blocked on inotify over /dev/input.

#include <functional>

#include "platform/fd_watch.h"

namespace quillo {

class DeviceWatch {
 public:
  DeviceWatch() = default;
  ~DeviceWatch();
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;

  // Calls `changed` (on the watch's thread) whenever a device node in
  // `folder` is created or changes its attributes. False when it cannot watch.
  bool Start(const char* folder, std::function<void()> changed);

 private:
  int inotify_ = -1;
  FdWatch watch_;
};

}  // namespace quillo
