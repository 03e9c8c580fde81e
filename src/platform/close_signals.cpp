#include "platform/close_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace quillo {
namespace {

std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler writes it");
int g_pipe[2] = {-1, -1};  // the handler writes a byte into [1] for each signal
bool g_installed = false;

extern "C" void OnCloseSignal(int signal) {
  int saved = errno;
  int expected = 0;
  g_signal.compare_exchange_strong(expected, signal);
  if (g_pipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);  // a full pipe already wakes its reader
  }
  errno = saved;
}

}  // namespace

void WatchCloseSignals() {
  if (g_installed) return;
  g_installed = true;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // reads and writes in progress go on
  // A signal ignored when the program started (nohup, a background job of
  // a shell) stays ignored.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

int PendingCloseSignal() { return g_signal.load(std::memory_order_relaxed); }

void ForgetCloseSignal() { g_signal.store(0); }

const char* CloseSignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal";
  }
}

bool CloseSignalWatch::Start(std::function<void()> came) {
  if (thread_.joinable()) return true;
  if (g_pipe[0] < 0 || ::pipe2(stop_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  int signals = g_pipe[0], stop = stop_[0];
  thread_ = std::thread([signals, stop, came = std::move(came)] {
    char buffer[64];
    for (;;) {
      pollfd p[2] = {{signals, POLLIN, 0}, {stop, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[1].revents) return;
      bool any = false;
      while (::read(signals, buffer, sizeof buffer) > 0) any = true;
      if (any) came();
    }
  });
  return true;
}

CloseSignalWatch::~CloseSignalWatch() {
  if (thread_.joinable()) {
    char stop = 1;
    [[maybe_unused]] ssize_t n = ::write(stop_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : stop_) {
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace quillo
