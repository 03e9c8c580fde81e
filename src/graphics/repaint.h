#pragma once
// The repaint: brings the back buffer to the window, plainly or through the
// transition DrawSw chooses (1 the dissolve, 2 the interlaced sweep).

#include <cstdint>

#include "core/engine.h"
#include "platform/surface.h"
#include "reader/scan.h"

namespace quillo {

void Repaint(Engine& e, Surface& surface);

// The 25 cell positions of a 5 x 5 block, one per dissolve step.
struct Cell {
  int x, y;
};
extern const Cell kDissolveOrder[25];

// Cell size, blocks across and down, sweep step, for each grid.
struct GridSetting {
  int cell, nx, ny, sweep_step;
};
GridSetting SettingFor(Grid grid);

// Paced time of one square copy of the dissolve and one strip of the sweep,
// so that a fine dissolve takes 0.6 s and a fine sweep 1 s.
constexpr uint32_t kSquareMicros100 = 3125;  // hundredths of a microsecond: 31.25 us
constexpr uint32_t kStripMicros100 = 1302;   // 13.02 us

void SetDrawSpeed(Engine& e, const ScanResult& a);  // "SetDrawSpeed(%d)"
void DrawSw(Engine& e, const ScanResult& a);        // "DrawSw( %d )"
// The dissolve's repeat count (DrawSpeed), as a load restores it.
void SetDissolveRepeats(Engine& e, uint16_t repeats);
// Chooses the next repaint's transition (DrawSw): 0 none, 1 the dissolve, 2 the sweep.
void SetTransition(Engine& e, int32_t draw_sw);

}  // namespace quillo
