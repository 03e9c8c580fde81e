#pragma once
// One copy of the program at a time, per user: a lock file and a local
// socket in the user's runtime folder ($XDG_RUNTIME_DIR/quillo, or a private
// folder under /tmp). A second copy asks the first to come to the front.

#include <functional>
#include <string>
#include <thread>

namespace quillo {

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
  std::thread listener_;
};

}  // namespace quillo
