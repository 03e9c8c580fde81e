#pragma once
// The line reveal: a rectangle reaches the screen one pixel row per tick of
// timer 5, the even rows first, then the odd ones, while the script waits.

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

void SlowPutBMP(Engine& e, const ScanResult& a);   // "SlowPutBMP(%1d,%3d,%3d,%3d,%3d,%3d,%3d)"
void SlowMaskPut(Engine& e, const ScanResult& a);  // mask and sprite records, then a line never read
// One row, on a tick of timer 5.
void RevealStep(Engine& e);

}  // namespace quillo
