#pragma once
// What the sprite, the mouth and the blinks share: a frame drawn into the
// back buffer, the message window put back over it, the rectangle shown; a
// timer started in place of a running one; the resume records a saved game
// keeps of the commands.

#include <cstdint>
#include <initializer_list>

#include "core/engine.h"
#include "graphics/surface_ops.h"
#include "message/message_window.h"

namespace quillo {

// Combines the w x h cell at (sx, sy) of picture slot `slot` into the back
// buffer at (x, y). A slot outside the script's ten draws nothing.
inline void DrawCell(Engine& e, int32_t slot, int x, int y, int sx, int sy, int w, int h, BlitOp op) {
  if (slot < 0 || slot >= kScriptSlots) return;
  Blit(e.graphics.hbmp, x, y, e.graphics.hbmpBak[slot], sx, sy, w, h, op);
}

// After a frame was drawn at (x, y): the message window and its page go back
// on top where they share a pixel with it, and the rectangle is copied to the
// window.
inline void ShowFrame(Engine& e, int x, int y, int w, int h) {
  RedrawWindowOverSprite(e, x, y, w, h);
  Blit(e.platform.WindowSurface(), x, y, e.graphics.hbmp, x, y, w, h);
}

// Starts timer `id` with `ms`, replacing it when it runs (the id kept in
// `running`, 0: none); `running` then holds the id, or 0 when the window is gone.
inline void RestartAnimTimer(Engine& e, int32_t& running, uint32_t id, uint32_t ms) {
  if (running != 0) e.platform.KillTimer(static_cast<uint32_t>(running));
  running = e.platform.SetTimer(id, ms) ? static_cast<int32_t>(id) : 0;
}

// The resume records by the command that fills them.
namespace resume {
constexpr int kKutipaku = 0;
constexpr int kKutipaku2 = 1;
constexpr int kMepati0 = 2;  // and kMepati0 + 1 for blink record 1
constexpr int kAnime = 4;
constexpr int32_t kEnded = 0xFFFF;  // the marker of a record whose animation a stop ended
}  // namespace resume

// The nine values of resume record `index`, each kept as its low 16 bits.
inline void SetResumeValues(Engine& e, int index, std::initializer_list<int32_t> values) {
  ResumeRecord& r = e.anim.ResumeRecords.record[index];
  int i = 0;
  for (int32_t v : values) {
    if (i < 9) r.values[i++] = static_cast<uint16_t>(v);
  }
}

}  // namespace quillo
