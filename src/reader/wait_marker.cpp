#include "reader/wait_marker.h"

#include <cstring>

#include "reader/scan.h"
#include "reader/step_timer.h"

namespace quillo {

int FindWaitMarker(std::string_view line) {
  for (size_t at = 0; at + 5 <= line.size(); ++at) {
    if (line.compare(at, 4, "WAIT") == 0) return static_cast<int>(at);
  }
  return -1;
}

int ApplyWaitMarker(Engine& e) {
  char* line = e.script.LineBuf;
  std::string_view text(line, strnlen(line, kLineBufSize));
  int at = FindWaitMarker(text);
  if (at < 0) return -1;
  // The character right after the word is skipped, whatever it is.
  RestartStepTimer(e, FixedNumber(text, static_cast<size_t>(at) + 5, 4));
  line[at] = '\0';
  return at;
}

}  // namespace quillo
