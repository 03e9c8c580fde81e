#pragma once
// One copy of the program at a time, per user: a lock file and a local
// socket in the user's runtime folder ($XDG_RUNTIME_DIR/quillo, or a private
// folder under /tmp). A second copy asks the first to come to the front,
// and never waits for it: a first copy that does not answer at once is left
// alone. The first copy reads each request with a short timeout, so a
// client that connects and says nothing holds nobody up.

#include <functional>
#include <string>
#include <thread>

namespace quillo {

// The folder for the lock and the socket: "quillo" in the runtime folder,
// or without one in "quillo-UID" under `temp_dir`; each must be a folder of
// this user's closed to others. Empty when there is none such.
std::string InstanceFolder(const char* runtime_dir, const std::string& temp_dir);

class SingleInstance {
 public:
  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this is the only copy. False when another copy runs: it has
  // been asked to come to the front, and this copy should exit.
  bool Claim();
  // Calls `raise` (on a thread of its own) whenever a later copy asks.
  void Listen(std::function<void()> raise);

  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};  // a pipe: a byte in it stops the listener
  std::thread listener_;
};

}  // namespace quillo
