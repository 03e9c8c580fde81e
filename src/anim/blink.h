#pragma once
// The eye blinks: up to two records, each on its own timer (6 and 11).

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

void StartMepati(Engine& e, const ScanResult& a);  // "StartMepati(%1d,%1d,%3d,%3d,%3d,%3d,%3d,%3d)"
void EndMepati(Engine& e, const ScanResult& a);

// One frame of blink record BlinkEye.
void DrawBlinkFrame(Engine& e);
// A tick of blink record `eye`'s timer (0: timer 6, 1: timer 11): one frame.
void BlinkTick(Engine& e, int eye);

// A load: blink record r stops where it stands, and nothing is drawn.
void StopBlinkQuietly(Engine& e, int r);

}  // namespace quillo
