#pragma once
// The wait marker on a page's first line ("WAIT", one character, up to four
// digits).

#include "core/engine.h"

namespace quillo {

// Sets the step period from the marker and cuts the line where the marker
// starts. Returns the marker's position, or -1.
int ApplyWaitMarker(Engine& e);

}  // namespace quillo
