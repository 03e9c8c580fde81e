#include "platform/sdl/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillo {
namespace {

constexpr char kRaise[] = "raise\n";

// The folder for the lock and the socket: private to this user.
std::string RuntimeFolder() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
    base = xdg;
  } else {
    base = "/tmp/quillo-" + std::to_string(::getuid());
    ::mkdir(base.c_str(), 0700);
  }
  std::string folder = base + "/quillo";
  ::mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
  return folder;
}

bool SocketAddress(const std::string& folder, sockaddr_un& addr) {
  std::string path = folder + "/instance.sock";
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void AskFirstCopyToRaise(const std::string& folder) {
  sockaddr_un addr;
  if (!SocketAddress(folder, addr)) return;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    ssize_t ignored = ::write(fd, kRaise, sizeof kRaise - 1);
    (void)ignored;
  }
  ::close(fd);
}

}  // namespace

SingleInstance::~SingleInstance() {
  if (listen_fd_ >= 0) {
    ::shutdown(listen_fd_, SHUT_RDWR);  // wakes the listener's accept
    if (listener_.joinable()) listener_.join();
    ::close(listen_fd_);
    sockaddr_un addr;
    if (SocketAddress(folder_, addr)) ::unlink(addr.sun_path);
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

bool SingleInstance::Claim() {
  folder_ = RuntimeFolder();
  if (folder_.empty()) return true;  // no private folder: run without the check
  std::string lock = folder_ + "/instance.lock";
  lock_fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd_ < 0) return true;
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock_fd_);
    lock_fd_ = -1;
    AskFirstCopyToRaise(folder_);
    return false;
  }
  sockaddr_un addr;
  if (!SocketAddress(folder_, addr)) return true;
  ::unlink(addr.sun_path);  // left by a copy that ended without cleaning up
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ >= 0 &&
      (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 4) != 0)) {
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
  return true;
}

void SingleInstance::Listen(std::function<void()> raise) {
  if (listen_fd_ < 0 || listener_.joinable()) return;
  int fd = listen_fd_;
  listener_ = std::thread([fd, raise = std::move(raise)] {
    for (;;) {
      int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (errno == EINTR) continue;
        return;  // the socket was shut down
      }
      char buf[16] = {};
      ssize_t n = ::read(client, buf, sizeof buf - 1);
      ::close(client);
      if (n > 0 && std::strncmp(buf, kRaise, sizeof kRaise - 1) == 0) raise();
    }
  });
}

}  // namespace quillo
