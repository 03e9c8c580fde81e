// The picture's size in the window: as large as fits, at a whole scale where
// one fits exactly and otherwise at a fraction with sharp edges (nearest
// pixels up to the whole scale below, then one smooth step), and its copy
// into the window.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/sdl_platform_impl.h"

namespace quillo {

PictureLayout LayOutPicture(int width, int height, int menu_space, bool whole_only) {
  int w = std::max(1, width);
  int avail_h = std::max(1, height - menu_space);
  int k = std::min(w / kScreenWidth, avail_h / kScreenHeight);
  PictureLayout p;
  if (k < 1) {
    // A window smaller than the picture shows it shrunk, its aspect kept.
    double f = std::min(static_cast<double>(w) / kScreenWidth, static_cast<double>(avail_h) / kScreenHeight);
    p.w = std::max(1, static_cast<int>(kScreenWidth * f));
    p.h = std::max(1, static_cast<int>(kScreenHeight * f));
  } else if (whole_only) {
    p.w = kScreenWidth * k;
    p.h = kScreenHeight * k;
  } else {
    // The window's width or its height filled, whichever is reached first.
    if (static_cast<int64_t>(w) * kScreenHeight <= static_cast<int64_t>(avail_h) * kScreenWidth) {
      p.w = w;
      p.h = static_cast<int>(static_cast<int64_t>(w) * kScreenHeight / kScreenWidth);
    } else {
      p.h = avail_h;
      p.w = static_cast<int>(static_cast<int64_t>(avail_h) * kScreenWidth / kScreenHeight);
    }
    int whole = p.w / kScreenWidth;
    if (p.w != kScreenWidth * whole || p.h != kScreenHeight * whole) p.step = whole;
  }
  p.x = (w - p.w) / 2;
  p.y = menu_space + (avail_h - p.h) / 2;
  return p;
}

bool WindowToPicture(const PictureLayout& g, int wx, int wy, int& cx, int& cy) {
  if (g.w <= 0 || g.h <= 0) return false;
  cx = static_cast<int>(std::floor(static_cast<double>(wx - g.x) * kScreenWidth / g.w));
  cy = static_cast<int>(std::floor(static_cast<double>(wy - g.y) * kScreenHeight / g.h));
  return cx >= 0 && cy >= 0 && cx < kScreenWidth && cy < kScreenHeight;
}

void SdlPlatform::DrawPicture() {
  Impl& m = *impl_;
  if (m.step == 0) {
    SDL_RenderCopy(m.renderer, m.texture, nullptr, &m.game);
    return;
  }
  // The picture scaled up by the whole step with nearest pixels, kept in a
  // texture of that size, which is then scaled smoothly to the final size:
  // the blend stays within a pixel or two of each edge.
  if (m.step_texture && m.step_texture_scale != m.step) {
    SDL_DestroyTexture(m.step_texture);
    m.step_texture = nullptr;
  }
  if (!m.step_texture) {
    m.step_texture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                       kScreenWidth * m.step, kScreenHeight * m.step);
    if (m.step_texture) SDL_SetTextureScaleMode(m.step_texture, SDL_ScaleModeLinear);
    m.step_texture_scale = m.step;
  }
  if (!m.step_texture || SDL_SetRenderTarget(m.renderer, m.step_texture) != 0) {
    SDL_RenderCopy(m.renderer, m.texture, nullptr, &m.game);
    return;
  }
  SDL_RenderCopy(m.renderer, m.texture, nullptr, nullptr);
  SDL_SetRenderTarget(m.renderer, nullptr);
  SDL_RenderCopy(m.renderer, m.step_texture, nullptr, &m.game);
}

}  // namespace quillo
