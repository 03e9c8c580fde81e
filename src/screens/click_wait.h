#pragma once
// The end of a click wait, by whichever path it ends (the click, the
// message-wait-off command, a load): one sequence for all of them.

#include "core/engine.h"

namespace quillo {

// When a click wait is in progress: it ends, the click indicator stops and
// its area is put back, the step timer stops, the mouth and the page's voice
// stop. With `resume` the step timer starts again, as the click that ends
// the wait does.
void EndClickWait(Engine& e, bool resume);

}  // namespace quillo
