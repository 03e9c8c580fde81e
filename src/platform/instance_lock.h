#pragma once
// One copy of the program per game folder: a lock file named by the game
// folder's canonical path, in a folder of this user's that is closed to
// others ($XDG_RUNTIME_DIR/quillo, or without a runtime folder
// "quillo-UID/quillo" under /tmp). Both runners take it before they open
// anything of the game; the window adds a socket beside it
// (sdl/single_instance.h) through which a later copy brings it to the front.

#include <string>

namespace quillo {

// The folder for the locks and the sockets: "quillo" in the runtime folder,
// or without one in "quillo-UID" under `temp_dir`, made 0700 where missing;
// each must be a real folder of this user's, closed to others. Empty when
// there is none such.
std::string InstanceFolder(const char* runtime_dir, const std::string& temp_dir);

// The name a game folder's lock and socket share: 16 hex digits of a hash of
// its canonical path.
std::string GameFolderKey(const std::string& canonical_folder);

class GameFolderLock {
 public:
  enum class Claim {
    kHeld,       // this copy holds the lock
    kTaken,      // another copy holds it: this one should leave
    kUnchecked,  // there is no private folder for it: run without the check
  };

  GameFolderLock() = default;
  ~GameFolderLock();
  GameFolderLock(const GameFolderLock&) = delete;
  GameFolderLock& operator=(const GameFolderLock&) = delete;

  // Takes the lock of the game folder `game_folder` (made canonical here),
  // never waiting: in the folder $XDG_RUNTIME_DIR and /tmp give.
  Claim Take(const std::string& game_folder);
  Claim Take(const std::string& game_folder, const char* runtime_dir, const std::string& temp_dir);

  bool held() const { return fd_ >= 0; }
  // Where the lock lives (empty when unchecked), and the name it goes by there.
  const std::string& folder() const { return folder_; }
  const std::string& key() const { return key_; }
  // The game folder, canonical.
  const std::string& game_folder() const { return game_folder_; }

 private:
  int fd_ = -1;
  std::string folder_, key_, game_folder_;
};

}  // namespace quillo
