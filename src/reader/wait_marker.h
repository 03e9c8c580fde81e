#pragma once
// The wait marker on a page's first line ("WAIT", one character, up to four
// digits).

#include <string_view>

#include "core/engine.h"

namespace quillo {

// Where the marker of a page's first line starts: the first "WAIT" that
// begins before the line's last five bytes; -1 when there is none.
int FindWaitMarker(std::string_view line);

// Sets the step period from the marker and cuts the line where the marker
// starts. Returns the marker's position, or -1.
int ApplyWaitMarker(Engine& e);

}  // namespace quillo
