#include "anim/blink.h"

#include <string>

#include "anim/frame.h"
#include "core/diagnostics.h"
#include "core/random.h"
#include "reader/script_file.h"

namespace quillo {
namespace {

constexpr uint32_t kBlinkStepPeriod = 100;
constexpr int32_t kRestLow = 2000, kRestHigh = 6000;

constexpr uint32_t TimerOf(int r) { return r == 0 ? timer::kBlink0 : timer::kBlink1; }

struct CellPos {
  int32_t x = 0, y = 0;
};

// A strip laid out within the command's own rectangle (x1, y1)-(x2, y2).
struct BlinkLayout {
  int32_t cells = 3;  // 4 for the types with a mask cell in the strip
  int32_t w = 0, h = 0;
  CellPos cell[3];  // by blink step: the first blink frame, the second, the resting eyes
  CellPos mask;
  bool masked = false;
};

// Types 0-2 side by side, the resting cell first (cell 2, 1, 0 from x1);
// type 1's mask is the fourth cell, type 2's the cell above the resting one.
// Types 3 and 4 one below the other from the top: type 3 cells 0, 1, 2;
// type 4 the mask, then cells 0, 1, 2.
BlinkLayout Layout(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  BlinkLayout l;
  l.cells = type == 1 || type == 4 ? 4 : 3;
  l.masked = type == 1 || type == 2 || type == 4;
  if (type <= 2) {
    l.w = (x2 - x1 + 1) / l.cells;
    l.h = y2 - y1 + 1;
    for (int i = 0; i < 3; ++i) l.cell[2 - i] = CellPos{x1 + i * l.w, y1};
    if (type == 1) l.mask = CellPos{x1 + 3 * l.w, y1};
    if (type == 2) l.mask = CellPos{x1, y1 - l.h};
  } else {
    l.w = x2 - x1 + 1;
    l.h = (y2 - y1 + 1) / l.cells;
    int first = type == 4 ? 1 : 0;
    for (int i = 0; i < 3; ++i) l.cell[i] = CellPos{x1, y1 + (first + i) * l.h};
    if (type == 4) l.mask = CellPos{x1, y1};
  }
  return l;
}

// Why a StartMepati line cannot start, or empty when it can.
std::string Refusal(int32_t slot, int32_t type, const BlinkLayout& l, int32_t y1) {
  if (type < 0 || type > 4) return "type " + std::to_string(type) + " outside 0-4";
  if (slot < 0 || slot >= kScriptSlots) return "slot " + std::to_string(slot) + " outside 0-9";
  if (l.w < 1 || l.h < 1) {
    return "cells of " + std::to_string(l.w) + " x " + std::to_string(l.h) + " pixels";
  }
  if (type == 2 && y1 < l.h) return "the mask cell above the strip would start at y " + std::to_string(y1 - l.h);
  return {};
}

// One frame of blink record r; while it blinks, the cell after it and the
// time until then.
void DrawBlink(Engine& e, int r) {
  MepatiRecord& m = e.anim.Mepati[r];
  if (!m.blinkRunning) m.blinkStep = 2;
  if (m.blinkStep < 0 || m.blinkStep > 2) m.blinkStep = 0;
  int s = m.blinkStep;
  bool masked = m.blinkType != 0 && m.blinkType != 3;
  if (masked) {
    DrawCell(e, m.blinkSlot, m.blinkX, m.blinkY, m.maskX, m.maskY, m.blinkW, m.blinkH, BlitOp::And);
    DrawCell(e, m.blinkSlot, m.blinkX, m.blinkY, m.blinkCellX[s], m.blinkCellY[s], m.blinkW, m.blinkH, BlitOp::Or);
  } else {
    DrawCell(e, m.blinkSlot, m.blinkX, m.blinkY, m.blinkCellX[s], m.blinkCellY[s], m.blinkW, m.blinkH, BlitOp::Copy);
  }
  ShowFrame(e, m.blinkX, m.blinkY, m.blinkW, m.blinkH);
  if (!m.blinkRunning) return;
  ++m.blinkStep;
  // Cell 0 and cell 1 stand 100 ms each, the resting eyes 2 to 6 seconds.
  uint32_t id = TimerOf(r);
  if (m.blinkStep == 1) m.Timer = e.platform.SetTimer(id, kBlinkStepPeriod) ? static_cast<int32_t>(id) : 0;
  if (m.blinkStep == 3) {
    m.blinkStep = 0;
    uint32_t rest = static_cast<uint32_t>(RandomInRange(e, kRestLow, kRestHigh));
    m.Timer = e.platform.SetTimer(id, rest) ? static_cast<int32_t>(id) : 0;
  }
}

}  // namespace

void StartMepati(Engine& e, const ScanResult&) {
  ScanResult a = ScanArgs(LineText(e), "StartMepati(%1d,%1d,%3d,%3d,%3d,%3d,%3d,%3d)");
  int32_t slot = a.Int(0), type = a.Int(1), x1 = a.Int(4), y1 = a.Int(5), x2 = a.Int(6), y2 = a.Int(7);
  BlinkLayout l = Layout(type, x1, y1, x2, y2);
  if (std::string why = Refusal(slot, type, l, y1); !why.empty()) {
    Refused(e, "StartMepati", why);
    return;
  }
  AnimState& an = e.anim;
  // The first start takes record 0, every later one record 1.
  if (an.MepatiTop < 1) ++an.MepatiTop;
  int r = an.MepatiTop;
  MepatiRecord& m = an.Mepati[r];
  m.blinkRunning = 1;
  m.blinkStep = 0;
  m.blinkSlot = slot;
  m.blinkType = type;
  m.blinkX = a.Int(2);
  m.blinkY = a.Int(3);
  m.blinkW = l.w;
  m.blinkH = l.h;
  for (int i = 0; i < 3; ++i) {
    m.blinkCellX[i] = l.cell[i].x;
    m.blinkCellY[i] = l.cell[i].y;
  }
  if (l.masked) {
    m.maskX = l.mask.x;
    m.maskY = l.mask.y;
  }
  RestartAnimTimer(e, m.Timer, TimerOf(r), kBlinkStepPeriod);
  int index = resume::kMepati0 + r;
  SetResumeValues(e, index, {slot, m.blinkX, m.blinkY, m.blinkCellX[2], m.blinkCellY[2], x2, y2, l.cells, 1});
  an.ResumeRecords.record[index].marker = type;
}

void EndMepati(Engine& e, const ScanResult&) {
  AnimState& an = e.anim;
  int r = an.MepatiTop;
  if (r < 0 || r > 1 || an.Mepati[r].Timer == 0) return;
  MepatiRecord& m = an.Mepati[r];
  m.blinkRunning = 0;
  DrawBlink(e, r);  // the resting eyes
  e.platform.KillTimer(static_cast<uint32_t>(m.Timer));
  m.Timer = 0;
  an.ResumeRecords.record[resume::kMepati0 + r].marker = resume::kEnded;
  --an.MepatiTop;  // records end in the reverse order of their start
}

void DrawBlinkFrame(Engine& e) { DrawBlink(e, e.anim.BlinkEye == 1 ? 1 : 0); }

void BlinkTick(Engine& e, int eye) {
  e.anim.BlinkEye = eye;
  DrawBlinkFrame(e);
}

void StopBlinkQuietly(Engine& e, int r) {
  MepatiRecord& m = e.anim.Mepati[r == 1 ? 1 : 0];
  if (m.Timer == 0) return;
  m.blinkRunning = 0;
  e.platform.KillTimer(static_cast<uint32_t>(m.Timer));
  m.Timer = 0;
}

}  // namespace quillo
