#pragma once
// The drawing operations the other subsystems share.

#include <cstdint>
#include <string_view>

#include "platform/surface.h"
#include "shell/engine.h"

namespace quillo {

// Draws Shift-JIS text with a one-pixel shadow at (x + 1, y + 1), into the
// back buffer and onto `surface`, in the game font.
void DrawShadowText(Engine& e, Surface& surface, int x, int y, std::string_view text, uint32_t color,
                    uint32_t shadow_color);

}  // namespace quillo
