#include "anim/blink.h"

#include "core/diagnostics.h"
#include "reader/script_file.h"

namespace quillo {

void StartMepati(Engine& e, const ScanResult&) {
  ScanArgs(LineText(e), "StartMepati(%1d,%1d,%3d,%3d,%3d,%3d,%3d,%3d)");
  NotImplemented(e, "StartMepati");
}

void EndMepati(Engine& e, const ScanResult&) { NotImplemented(e, "EndMepati"); }

void BlinkTick(Engine& e, int) { NotImplemented(e, "DrawBlinkFrame"); }

}  // namespace quillo
