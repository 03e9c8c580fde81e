#include "sound/wave.h"

namespace quillo {

void StopWaveSound(Engine& e) { e.platform.StopWave(); }

}  // namespace quillo
