/*
 * Boils the inotify events of a folder tree down to one answer: whether a file with a watched
 * ending changed. Start opens the descriptor and must come first. TakeChanges then drains it on
 * demand, or Wake moves the draining to a thread asleep in poll, which the destructor ends through
 * a pipe.
 */
#include "platform/file_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace quillo {
namespace {

constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE;

bool WatchedName(std::string_view name) {
  if (name.size() < 4) return false;
  std::string end(name.substr(name.size() - 4));
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".plt" || end == ".bmp";
}

}  // namespace

void FileWatch::Add(const char* folder, int depth) {
  if (::inotify_add_watch(inotify_, folder, kEvents | IN_ONLYDIR) < 0 || depth == 0) return;
  DIR* dir = ::opendir(folder);
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    // The dot test also drops "." and "..", which would lead the descent back to itself and its
    // parent.
    if (entry->d_type != DT_DIR || entry->d_name[0] == '.') continue;
    Add((std::string(folder) + "/" + entry->d_name).c_str(), depth - 1);
  }
  ::closedir(dir);
}

bool FileWatch::Start(const char* folder) {
  if (inotify_ >= 0) return true;
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) return false;
  if (::inotify_add_watch(inotify_, folder, kEvents | IN_ONLYDIR) < 0) {
    ::close(inotify_);
    inotify_ = -1;
    return false;
  }
  // Depth 2 reaches the folder, its subfolders and theirs. Add ignores failures, hence the
  // separate check above.
  Add(folder, 2);
  return true;
}

bool FileWatch::TakeChanges() {
  if (inotify_ < 0) return false;
  alignas(inotify_event) char buffer[4096];
  bool any = false;
  // Reads on after a match until the queue is empty, so events already queued give one true.
  for (ssize_t n; (n = ::read(inotify_, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      // The name is padded with zero bytes: "a.bmp" with len 16 is cut to 5 characters, yet the
      // next event starts 32 bytes on.
      if (event.len > 0 && WatchedName(std::string_view(name, ::strnlen(name, event.len)))) any = true;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  return any;
}

bool FileWatch::Wake(std::function<void()> changed) {
  if (inotify_ < 0 || thread_.joinable()) return false;
  if (::pipe2(stop_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  thread_ = std::thread([this, changed = std::move(changed)] {
    for (;;) {
      pollfd p[2] = {{inotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents) return;
      if (TakeChanges()) changed();
    }
  });
  return true;
}

FileWatch::~FileWatch() {
  if (thread_.joinable()) {
    char stop = 1;
    [[maybe_unused]] ssize_t n = ::write(stop_[1], &stop, 1);
    // Joined before the closing below, since the thread still polls these descriptors.
    thread_.join();
  }
  for (int fd : {stop_[0], stop_[1], inotify_}) {
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace quillo
