#pragma once
// The message window: a shaped, partly see-through panel from a parts
// picture and its mask, with a save-under picture of what it covers.

#include "core/engine.h"
#include "platform/surface.h"
#include "reader/scan.h"

namespace quillo {

void MesWindowCreate(Engine& e, const ScanResult& a);  // "MesWindowCreate( %s )"
void MesWindowCustum(Engine& e, const ScanResult& a);  // "MesWindowCustum( %d , ... nine )"
void LOCATE(Engine& e, const ScanResult& a);           // fixed columns: x 7-9, y 11-13, mode 15

// Applies the stored MesWindowCustum values: origins, text origin, layout.
void ApplyWindowLayout(Engine& e);

// The window for a new page or a menu: in plain mode the rectangle (left,
// top)-(right, bottom), right and bottom excluded, goes black; otherwise
// the framed window is drawn at the frame origin over the back buffer
// (what it covers saved first) and copied to `surface`.
void DrawMessageWindow(Engine& e, Surface& surface, int left, int top, int right, int bottom);

// After a sprite frame drew at (x, y) with the given size, repairs the window
// and its page in the back buffer if the two share a pixel.
void RedrawWindowOverSprite(Engine& e, int x, int y, int width, int height);

// A picture put again at (x, y) with the given size while a framed page
// stands (a reload): what it put under the window becomes the scene the
// window gives back when it goes, and the window and its page are drawn again
// over it.
void RedrawWindowOverPicture(Engine& e, int x, int y, int width, int height);

// Draws the standing page's window and its page afresh over what the window
// covers, in the window surface too: after the high-contrast setting changed.
void RedrawPageWindow(Engine& e);

// Draws the window and its page again after the keyboard hid them.
void RedrawMessageWindow(Engine& e);

// The window's size: the parts picture's width and its quarter height.
int WindowWidth(const Engine& e);
int WindowHeight(const Engine& e);

}  // namespace quillo
