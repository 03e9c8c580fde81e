#include "graphics/draw.h"

#include "shell/diagnostics.h"

namespace quillo {

void DrawShadowText(Engine& e, Surface&, int, int, std::string_view, uint32_t, uint32_t) {
  NotImplemented(e, "DrawShadowText");
}

}  // namespace quillo
