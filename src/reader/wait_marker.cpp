#include "reader/wait_marker.h"

#include <cstring>

#include "reader/scan.h"
#include "reader/step_timer.h"

namespace quillo {

int ApplyWaitMarker(Engine& e) {
  char* line = e.script.LineBuf;
  size_t length = strnlen(line, kLineBufSize);
  if (length < 5) return -1;
  // The first marker that starts before the line's last five bytes.
  for (size_t at = 0; at + 5 <= length; ++at) {
    if (std::memcmp(line + at, "WAIT", 4) != 0) continue;
    int32_t ms = FixedNumber(std::string_view(line, length), at + 5, 4);
    RestartStepTimer(e, ms);
    line[at] = '\0';
    return static_cast<int>(at);
  }
  return -1;
}

}  // namespace quillo
