#pragma once
// The repaint: brings the back buffer to the window.

#include "platform/surface.h"
#include "shell/engine.h"

namespace quillo {

void Repaint(Engine& e, Surface& surface);

}  // namespace quillo
