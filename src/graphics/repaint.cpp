#include "graphics/repaint.h"

#include <algorithm>

namespace quillo {

// A plain copy of the whole back buffer; the transitions chosen by DrawSw
// come with the picture commands.
void Repaint(Engine& e, Surface& surface) {
  const Surface& back = e.graphics.hbmp;
  int w = std::min(back.width, surface.width);
  int h = std::min(back.height, surface.height);
  for (int y = 0; y < h; ++y) std::copy_n(back.row(y), w, surface.row(y));
  e.shell.RefreshOnly = 0;
}

}  // namespace quillo
