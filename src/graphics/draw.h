#pragma once
// The drawing operations the picture commands, the text display and the
// menus share. Rectangles given by corners are inclusive.

#include <cstdint>
#include <string_view>

#include "core/engine.h"
#include "platform/surface.h"

namespace quillo {

// Copies the inclusive source rectangle of a picture slot into the back
// buffer at (destX, destY) and, except in name input (mode 13), asks for a
// repaint of it.
void PutPicture(Engine& e, int slot, int destX, int destY, int srcLeft, int srcTop, int srcRight, int srcBottom);

// The whole back buffer black, and a repaint of the window.
void ClearScreen(Engine& e);

// Fills the inclusive rectangle of the back buffer with a colour (0xBBGGRR)
// and asks for a repaint of it.
void FillBox(Engine& e, int left, int top, int right, int bottom, uint32_t colorref);

// The back buffer, which the message window, the animations and the menus
// draw into as well; the message window's save-under picture.
Surface& BackBuffer(Engine& e);
Surface& WindowSaveUnder(Engine& e);

// The game font the text is drawn in: the message window makes it and
// hands it over (0: none).
void SetGameFont(Engine& e, int32_t font);

// Draws Shift-JIS text with a one-pixel shadow at (x + 1, y + 1), first into
// the back buffer, then onto `surface`, in the game font. Trailing colons
// and line ends are not drawn; the first byte always is. Colours 0xBBGGRR.
void DrawShadowText(Engine& e, Surface& surface, int x, int y, std::string_view text, uint32_t colorref,
                    uint32_t shadow_colorref);

// A one-pixel frame: light on the top and left, dark on the bottom and right.
void DrawBevelFrame(Surface& surface, int left, int top, int right, int bottom, uint32_t light_colorref,
                    uint32_t dark_colorref);

// Asks for a repaint of the w x h rectangle at (x, y).
void InvalidateRect(Engine& e, int x, int y, int w, int h);

}  // namespace quillo
