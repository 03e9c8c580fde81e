#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quillo {
namespace {

// A folder of this user's that nobody else may enter or change: a real
// folder (not a link), owned by the user, with no rights for others.
bool PrivateFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string InstanceFolder(const char* runtime_dir, const std::string& temp_dir) {
  std::string base;
  if (runtime_dir && *runtime_dir) {
    base = runtime_dir;
  } else {
    // Under the shared temporary folder anyone could have made the folder
    // first: it must be ours and closed to others, or the check is skipped.
    base = temp_dir + "/quillo-" + std::to_string(::getuid());
    ::mkdir(base.c_str(), 0700);
    if (!PrivateFolder(base)) return {};
  }
  std::string folder = base + "/quillo";
  ::mkdir(folder.c_str(), 0700);
  if (!PrivateFolder(folder)) return {};
  return folder;
}

std::string GameFolderKey(const std::string& canonical_folder) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : canonical_folder) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) key[static_cast<size_t>(i)] = kHex[h & 15];
  return key;
}

GameFolderLock::~GameFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

GameFolderLock::Claim GameFolderLock::Take(const std::string& game_folder) {
  return Take(game_folder, std::getenv("XDG_RUNTIME_DIR"), "/tmp");
}

GameFolderLock::Claim GameFolderLock::Take(const std::string& game_folder, const char* runtime_dir,
                                           const std::string& temp_dir) {
  std::error_code ec;
  std::filesystem::path canonical =
      std::filesystem::weakly_canonical(std::filesystem::absolute(game_folder.empty() ? "." : game_folder, ec), ec);
  game_folder_ = ec ? game_folder : canonical.string();
  key_ = GameFolderKey(game_folder_);
  folder_ = InstanceFolder(runtime_dir, temp_dir);
  if (folder_.empty()) return Claim::kUnchecked;
  std::string lock = folder_ + "/" + key_ + ".lock";
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    folder_.clear();
    return Claim::kUnchecked;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return Claim::kTaken;
  }
  fd_ = fd;
  return Claim::kHeld;
}

}  // namespace quillo
