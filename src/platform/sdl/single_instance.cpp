#include "platform/sdl/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillo {
namespace {

constexpr char kRaise[] = "raise\n";

// How long the first copy waits for a later copy's request once it has
// connected: the request is sent at once, so anything slower is not one.
constexpr int kClientMillis = 200;
// How long a later copy waits for the first one to take its request.
constexpr int kConnectMillis = 200;

bool SocketAddress(const std::string& path, sockaddr_un& addr) {
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Waits up to `ms` for the descriptor to be ready for `events`.
bool WaitFor(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    return r > 0 && (p.revents & events) != 0;
  }
}

// Never blocks: when the first copy does not take the request at once (it
// is stuck, or its queue is full, or it has no window), this copy gives up
// and leaves. True when the request was taken.
bool AskFirstCopyToRaise(const std::string& socket_path) {
  sockaddr_un addr;
  if (!SocketAddress(socket_path, addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  bool connected = r == 0;
  if (r != 0 && errno == EINPROGRESS && WaitFor(fd, POLLOUT, kConnectMillis)) {
    int error = 0;
    socklen_t len = sizeof error;
    connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
  }
  bool sent = connected && ::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL | MSG_DONTWAIT) ==
                               static_cast<ssize_t>(sizeof kRaise - 1);
  ::close(fd);
  return sent;
}

// Reads one request from a client, waiting at most kClientMillis for it.
bool ReadRequest(int client, int wake) {
  char buf[16] = {};
  size_t got = 0;
  for (;;) {
    pollfd p[2] = {{client, POLLIN, 0}, {wake, POLLIN, 0}};
    int r = ::poll(p, 2, kClientMillis);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p[1].revents & POLLIN)) return false;  // silent too long, or shutting down
    ssize_t n = ::recv(client, buf + got, sizeof buf - 1 - got, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
    if (got >= sizeof kRaise - 1 || std::memchr(buf, '\n', got)) break;
  }
  return std::strncmp(buf, kRaise, sizeof kRaise - 1) == 0;
}

}  // namespace

SingleInstance::~SingleInstance() {
  if (listener_.joinable()) {
    char c = 1;
    ssize_t ignored = ::write(wake_[1], &c, 1);  // wakes the listener wherever it waits
    (void)ignored;
    listener_.join();
  }
  for (int& fd : wake_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink(SocketPath().c_str());
  }
}

std::string SingleInstance::SocketPath() const { return lock_.folder() + "/" + lock_.key() + ".sock"; }

bool SingleInstance::Claim(const std::string& game_folder) {
  switch (lock_.Take(game_folder)) {
    case GameFolderLock::Claim::kUnchecked: return true;  // no private folder: run without the check
    case GameFolderLock::Claim::kTaken: raised_ = AskFirstCopyToRaise(SocketPath()); return false;
    case GameFolderLock::Claim::kHeld: break;
  }
  sockaddr_un addr;
  if (!SocketAddress(SocketPath(), addr)) return true;
  ::unlink(addr.sun_path);  // left by a copy that ended without cleaning up
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd_ >= 0 &&
      (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 4) != 0)) {
    ::close(listen_fd_);
    listen_fd_ = -1;
  }
  return true;
}

void SingleInstance::Listen(std::function<void()> raise) {
  if (listen_fd_ < 0 || listener_.joinable()) return;
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_[0] = wake_[1] = -1;
    return;
  }
  int fd = listen_fd_, wake = wake_[0];
  listener_ = std::thread([fd, wake, raise = std::move(raise)] {
    for (;;) {
      pollfd p[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents & POLLIN) return;                          // shutting down
      if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;  // the socket is gone
      if (!(p[0].revents & POLLIN)) continue;
      int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (client < 0) continue;  // gone before it was taken, or interrupted
      bool asked = ReadRequest(client, wake);
      ::close(client);
      if (asked) raise();
    }
  });
}

}  // namespace quillo
