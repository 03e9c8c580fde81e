#include "platform/close_signals.h"

#include <fcntl.h>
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

bool CloseSignalWatch::Start(std::function<void()> came) { return watch_.Start(g_pipe[0], std::move(came)); }

}  // namespace quillo
