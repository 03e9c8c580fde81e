#pragma once
// Tells when a script or picture file of the game folder changed (`--watch`):
// inotify over the folder and the folders in it, two levels down.

#include <functional>
#include <thread>

namespace quillo {

class FileWatch {
 public:
  FileWatch() = default;
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches `folder` and its folders. False when it cannot watch the folder.
  bool Start(const char* folder);
  // Whether a `.plt` or `.bmp` file (any letter case) was written whole,
  // moved in or removed since the last call; never blocks. The program's
  // own files (the configuration, saves, settings, screenshots) never count.
  bool TakeChanges();
  // Calls `changed` on a thread of its own each time TakeChanges would say
  // true; the caller then stops calling TakeChanges itself.
  bool Wake(std::function<void()> changed);

 private:
  void Add(const char* folder, int depth);
  int inotify_ = -1;
  int stop_[2] = {-1, -1};  // a pipe: a byte in it stops the thread
  std::thread thread_;
};

}  // namespace quillo
