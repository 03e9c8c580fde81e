#pragma once
// One window per game folder: the game folder's lock (platform/instance_lock.h)
// and a local socket beside it. A second copy asks the first to come to the
// front, and never waits for it: a first copy that does not answer at once
// is left alone. The first copy reads each request with a short timeout, so
// a client that connects and says nothing holds nobody up.

#include <functional>
#include <string>
#include <thread>

#include "platform/instance_lock.h"

namespace quillo {

class SingleInstance {
 public:
  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when no other copy plays the game folder `game_folder`. False when
  // another copy does: it has been asked to come to the front (raised() says
  // whether it took the request), and this copy should exit.
  bool Claim(const std::string& game_folder);
  // Calls `raise` (on a thread of its own) whenever a later copy asks.
  void Listen(std::function<void()> raise);

  // Whether this copy holds the game folder's lock (not so when there is no
  // private folder for it).
  bool held() const { return lock_.held(); }
  // A later copy: whether the first one took the request to come to the front.
  bool raised() const { return raised_; }
  const std::string& folder() const { return lock_.folder(); }
  // The game folder, canonical.
  const std::string& game_folder() const { return lock_.game_folder(); }

 private:
  std::string SocketPath() const;
  GameFolderLock lock_;
  bool raised_ = false;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};  // a pipe: a byte in it stops the listener
  std::thread listener_;
};

}  // namespace quillo
