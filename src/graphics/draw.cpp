/*
 * Draws into the engine's back buffer and asks the platform to repaint what changed;
 * DrawShadowText also writes to a second surface and asks for no repaint. Sizes are worked out
 * from inclusive corners as right - left + 1, in 64 bits so that the subtraction cannot overflow.
 * Colours pass through FromColorRef before they reach a surface.
 */
#include "graphics/draw.h"

#include "core/bytes.h"
#include "graphics/surface_ops.h"

namespace quillo {

void InvalidateRect(Engine& e, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  auto clamp = [](int64_t v) { return static_cast<int>(v < -100000 ? -100000 : v > 100000 ? 100000 : v); };
  // The far edges are summed in 64 bits before clamping: x = 2147483647 with w = 10 gives 100000,
  // not a negative edge.
  Rect r{clamp(x), clamp(y), clamp(int64_t{x} + w), clamp(int64_t{y} + h)};
  e.platform.Invalidate(&r);
}

void PutPicture(Engine& e, int slot, int destX, int destY, int srcLeft, int srcTop, int srcRight, int srcBottom) {
  if (slot < 0 || slot >= kPictureSlots) return;
  int w = static_cast<int>(int64_t{srcRight} - srcLeft + 1), h = static_cast<int>(int64_t{srcBottom} - srcTop + 1);
  Blit(e.graphics.hbmp, destX, destY, e.graphics.hbmpBak[slot], srcLeft, srcTop, w, h);
  if (e.core.EngineMode != mode::kNameInput) InvalidateRect(e, destX, destY, w, h);
}

void ClearScreen(Engine& e) {
  FillRect(e.graphics.hbmp, 0, 0, kScreenWidth, kScreenHeight, 0);
  e.platform.Invalidate(nullptr);
}

void FillBox(Engine& e, int left, int top, int right, int bottom, uint32_t colorref) {
  int w = static_cast<int>(int64_t{right} - left + 1), h = static_cast<int>(int64_t{bottom} - top + 1);
  FillRect(e.graphics.hbmp, left, top, w, h, FromColorRef(colorref));
  InvalidateRect(e, left, top, w, h);
}

Surface& BackBuffer(Engine& e) { return e.graphics.hbmp; }
Surface& WindowSaveUnder(Engine& e) { return e.graphics.hbmpParts02; }

void SetGameFont(Engine& e, int32_t font) { e.graphics.GameFont = font; }

void DrawShadowText(Engine& e, Surface& surface, int x, int y, std::string_view text, uint32_t colorref,
                    uint32_t shadow_colorref) {
  // "Yes:" followed by a line end is cut to "Yes", while a lone ":" stays because the loop stops
  // at one byte.
  size_t n = text.size();
  while (n > 1 && (text[n - 1] == ':' || text[n - 1] == '\r' || text[n - 1] == '\n')) --n;
  if (n == 0) return;
  text = text.substr(0, n);
  int font = e.graphics.GameFont;
  for (Surface* target : {&e.graphics.hbmp, &surface}) {
    // The shadow goes first so that the text covers it where they overlap.
    e.platform.DrawText(*target, font, Wrapping(int64_t{x} + 1), Wrapping(int64_t{y} + 1), text,
                        FromColorRef(shadow_colorref));
    e.platform.DrawText(*target, font, x, y, text, FromColorRef(colorref));
    if (target == &surface) break;  // the back buffer itself was the surface
  }
}

void DrawBevelFrame(Surface& surface, int left, int top, int right, int bottom, uint32_t light_colorref,
                    uint32_t dark_colorref) {
  uint32_t light = FromColorRef(light_colorref), dark = FromColorRef(dark_colorref);
  FillRect(surface, left, top, 1, bottom - top, light);  // left column, top .. bottom - 1
  FillRect(surface, left, top, right - left, 1, light);  // top row, left .. right - 1
  // The dark lines are one pixel longer than the light ones: with left 0 and right 9 the top row
  // covers 0 to 8 and this one 0 to 9, so the top right and bottom left corners are dark.
  FillRect(surface, left, bottom, right - left + 1, 1, dark);
  FillRect(surface, right, top, 1, bottom - top + 1, dark);
}

}  // namespace quillo
