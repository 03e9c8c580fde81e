#include "sound/wave.h"

#include "shell/diagnostics.h"

namespace quillo {

void StopWaveSound(Engine& e) { NotImplemented(e, "StopWaveSound"); }

}  // namespace quillo
