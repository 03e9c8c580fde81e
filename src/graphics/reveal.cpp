/*
 * Reveals a sprite row by row, the even rows first and then the odd ones. A command fills the
 * shared reveal state and Begin starts the timer; each RevealStep then draws one row into the back
 * buffer and the window and works out the next. The step timer is halted meanwhile and restarted
 * after the last row.
 */
#include "graphics/reveal.h"

#include "graphics/picture_commands.h"
#include "graphics/surface_ops.h"
#include "reader/script_file.h"
#include "reader/step_timer.h"

namespace quillo {
namespace {

void Begin(Engine& e, const BlitRecord& sprite, uint32_t period) {
  RevealState& r = e.graphics.reveal;
  r.width = sprite.width();
  r.height = sprite.height();
  r.destX = sprite.destX;
  r.destY = sprite.destY;
  r.srcX = sprite.srcLeft;
  r.srcY = sprite.srcTop;
  r.slot = sprite.slot;
  r.pass = 0;
  r.k = 0;
  r.row = 0;
  // Timer 5 stands in the step timer's place until the last row.
  StopStepTimer(e);
  SetActiveStepTimer(e, e.platform.SetTimer(timer::kReveal, period) ? static_cast<int32_t>(timer::kReveal) : 0);
}

}  // namespace

void SlowPutBMP(Engine& e, const ScanResult& a) {
  // Begin does not touch this, so a mask from an earlier reveal would otherwise still apply.
  e.graphics.reveal.masked = 0;
  Begin(e, RecordFrom(a), 20);
}

void SlowMaskPut(Engine& e, const ScanResult&) {
  BlitRecord mask = ReadBlitRecord(e), sprite = ReadBlitRecord(e);
  ReadScriptLine(e);  // read, never interpreted
  RevealState& r = e.graphics.reveal;
  // The mask is taken at the sprite's size and destination.
  r.masked = 1;
  r.maskSlot = mask.slot;
  r.maskX = mask.srcLeft;
  r.maskY = mask.srcTop;
  Begin(e, sprite, 10);
}

void RevealStep(Engine& e) {
  RevealState& r = e.graphics.reveal;
  GraphicsState& g = e.graphics;
  Surface& window = e.platform.WindowSurface();
  int row = r.row, dy = r.destY + row;
  auto slot = [&](int32_t n) -> const Surface& {
    // A slot number outside 0-9 draws from an empty picture; the rows are still counted to the
    // end, so the step timer comes back.
    static const Surface kEmpty;
    return n >= 0 && n < kScriptSlots ? g.hbmpBak[n] : kEmpty;
  };
  if (r.masked) {
    Blit(g.hbmp, r.destX, dy, slot(r.maskSlot), r.maskX, r.maskY + row, r.width, 1, BlitOp::And);
    Blit(g.hbmp, r.destX, dy, slot(r.slot), r.srcX, r.srcY + row, r.width, 1, BlitOp::Or);
    Blit(window, r.destX, dy, g.hbmp, r.destX, dy, r.width, 1);
  } else {
    Blit(g.hbmp, r.destX, dy, slot(r.slot), r.srcX, r.srcY + row, r.width, 1);
    Blit(window, r.destX, dy, slot(r.slot), r.srcX, r.srcY + row, r.width, 1);
  }
  r.k += 2;
  if (r.k >= r.height) {
    r.k = 0;
    ++r.pass;
  }
  // Height 5 gives rows 0, 2, 4, 1, 3 and ends when row reaches 5; height 4 gives 0, 2, 1, 3 and
  // ends when pass reaches 2.
  r.row = r.pass + r.k;
  if (r.row >= r.height || r.pass >= 2) {
    e.platform.KillTimer(timer::kReveal);
    SetActiveStepTimer(e, 0);
    RestartStepTimer(e, e.script.StepPeriod);
  }
}

}  // namespace quillo
