#pragma once
// SIGTERM, SIGINT and SIGHUP ask the program to close, as the window's close
// button does. The handler only records the signal and writes a byte into a
// pipe; the backends look at the record in every loop and every wait, and
// take it as a close request, so shut-down runs as on any close.

#include <functional>

#include "platform/fd_watch.h"

namespace quillo {

// Installs the handlers for the three signals; later calls do nothing.
void WatchCloseSignals();
// The signal that came since the handlers were installed, 0 when none.
int PendingCloseSignal();
// Forgets the signal that came, so a new run in the same process (a test)
// starts afresh.
void ForgetCloseSignal();
// "SIGTERM", "SIGINT", "SIGHUP" (or "signal").
const char* CloseSignalName(int signal);

// Calls `came` on a thread of its own whenever a close signal comes, so a
// loop that sleeps until its next event can be woken (one watch at a time).
class CloseSignalWatch {
 public:
  // False when it cannot watch (the handlers are not installed).
  bool Start(std::function<void()> came);

 private:
  FdWatch watch_;
};

}  // namespace quillo
