#include "graphics/repaint.h"

#include <algorithm>
#include <cstring>

#include "graphics/surface_ops.h"

namespace quillo {

const Cell kDissolveOrder[25] = {{2, 2}, {3, 0}, {4, 2}, {3, 4}, {1, 3}, {0, 1}, {2, 0}, {4, 1}, {3, 3},
                                 {1, 4}, {0, 2}, {1, 0}, {3, 1}, {4, 3}, {2, 4}, {0, 3}, {1, 1}, {3, 2},
                                 {4, 4}, {2, 3}, {0, 4}, {1, 2}, {0, 0}, {2, 1}, {4, 0}};

GridSetting SettingFor(Grid grid) {
  switch (grid) {
    case Grid::Medium: return {8, 16, 10, 16};
    case Grid::Coarse: return {16, 8, 5, 32};
    default: return {4, 32, 24, 8};
  }
}

namespace {

// The dissolve: in each of 25 steps one cell of every 5 x 5 block. The
// DrawSpeed repeats of each copy only take time.
void Dissolve(Engine& e, Surface& surface) {
  GridSetting g = SettingFor(e.graphics.grid);
  const Surface& back = e.graphics.hbmp;
  uint64_t repeats = uint64_t{e.graphics.DrawSpeed} + 1;
  // Every grid's cells lie inside 640 x 480; other sizes take the clipped copy.
  bool whole = back.width == kScreenWidth && back.height == kScreenHeight && surface.width == kScreenWidth &&
               surface.height == kScreenHeight;
  for (const Cell& c : kDissolveOrder) {
    for (int j = 0; j < g.ny; ++j) {
      int y0 = (c.y + 5 * j) * g.cell;
      for (int i = 0; i < g.nx; ++i) {
        int x = (c.x + 5 * i) * g.cell;
        if (!whole) {
          Blit(surface, x, y0, back, x, y0, g.cell, g.cell);
          continue;
        }
        for (int y = y0; y < y0 + g.cell; ++y)
          std::memcpy(surface.row(y) + x, back.row(y) + x, sizeof(uint32_t) * static_cast<size_t>(g.cell));
      }
    }
    uint64_t micros = uint64_t{static_cast<uint32_t>(g.nx * g.ny)} * repeats * kSquareMicros100 / 100;
    e.platform.PresentAndPace(static_cast<uint32_t>(micros > UINT32_MAX ? UINT32_MAX : micros));
  }
}

// The interlaced sweep: pass 0 the even rows, pass 1 the odd ones; each pass
// first every other strip column row by row downwards, then the others
// column by column upwards.
void Sweep(Engine& e, Surface& surface) {
  GridSetting g = SettingFor(e.graphics.grid);
  const Surface& back = e.graphics.hbmp;
  int s = g.cell, step = g.sweep_step;
  auto pace = [&](int strips) { e.platform.PresentAndPace(static_cast<uint32_t>(strips) * kStripMicros100 / 100); };
  for (int p = 0; p <= 1; ++p) {
    for (int y = 0; y < 479; y += 2) {
      int r = y + p, strips = 0;
      for (int x = s * p; x < 639; x += step, ++strips) Blit(surface, x, r, back, x, r, s, 1);
      pace(strips);
    }
    for (int x = s - s * p; x < 639; x += step) {
      int strips = 0;
      for (int y = 478; y >= 0; y -= 2, ++strips) Blit(surface, x, y + p, back, x, y + p, s, 1);
      pace(strips);
    }
  }
}

}  // namespace

void Repaint(Engine& e, Surface& surface) {
  GraphicsState& g = e.graphics;
  int32_t sw = e.graphics.DrawSw;
  if (sw != 0 && (e.core.RefreshOnly == 0 || g.PictureChanged == 1)) {
    int64_t t0 = g.Calibrated ? 0 : e.platform.CalendarSeconds();
    if (sw == 1) Dissolve(e, surface);
    if (sw == 2) Sweep(e, surface);
    if (!g.Calibrated) {
      // The first transition's length in whole seconds chooses the grid once.
      int64_t d = e.platform.CalendarSeconds() - t0;
      if (d > 4)
        g.grid = Grid::Coarse;
      else if (d > 2)
        g.grid = Grid::Medium;
      g.Calibrated = 1;
    }
  } else {
    Blit(surface, 0, 0, g.hbmp, 0, 0, kScreenWidth, kScreenHeight);
    e.core.RefreshOnly = 0;
  }
  g.PictureChanged = 0;
}

void SetDrawSpeed(Engine& e, const ScanResult& a) { e.graphics.DrawSpeed = static_cast<uint16_t>(a.Int(0)); }

void DrawSw(Engine& e, const ScanResult& a) { SetTransition(e, a.Int(0)); }

void SetTransition(Engine& e, int32_t draw_sw) { e.graphics.DrawSw = draw_sw; }

void SetDissolveRepeats(Engine& e, uint16_t repeats) { e.graphics.DrawSpeed = repeats; }

}  // namespace quillo
