/*
 * Feeds an inotify descriptor for one folder to watch_, which gets the callback; a Start after a
 * successful one changes nothing.
 */
#include "platform/sdl/device_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace quillo {

bool DeviceWatch::Start(const char* folder, std::function<void()> changed) {
  if (inotify_ >= 0) return true;
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return false;
  if (::inotify_add_watch(inotify_, folder, IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0 ||
      !watch_.Start(inotify_, std::move(changed))) {
    ::close(inotify_);
    inotify_ = -1;
    return false;
  }
  return true;
}

DeviceWatch::~DeviceWatch() {
  // The watch stops first, since it uses the descriptor closed next.
  watch_.Stop();
  if (inotify_ >= 0) ::close(inotify_);
}

}  // namespace quillo
