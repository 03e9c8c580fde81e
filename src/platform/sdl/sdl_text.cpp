// Sharp text: the picture without its text scaled as always, and each
// character the text layer finds on the screen drawn over it from the font
// at the window's size.
#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_platform_impl.h"

namespace quillo {
namespace {

// Glyph textures kept at most; beyond, all are let go and drawn anew.
constexpr size_t kMaxGlyphTextures = 2048;

// A glyph by its colour, its bytes and its font's size and boldness (as
// the cells' fonts are kept: 1 to 256 pixels, 9 bits each).
uint64_t GlyphKey(const DrawnCell& cell) {
  uint64_t bytes =
      static_cast<uint64_t>(static_cast<unsigned char>(cell.bytes[0])) << 8 | static_cast<unsigned char>(cell.bytes[1]);
  return static_cast<uint64_t>(cell.colour & 0xFFFFFF) << 35 | bytes << 19 |
         static_cast<uint64_t>(cell.font.height & 0x1FF) << 10 | static_cast<uint64_t>(cell.font.width & 0x1FF) << 1 |
         (cell.font.weight >= 600 ? 1u : 0u);
}

SharpText::Glyph MakeGlyph(SDL_Renderer* renderer, const DrawnCell& cell, double scale) {
  SharpText::Glyph g;
  SmoothGlyph smooth = DrawSmooth(cell.font, cell.text(), scale);
  if (smooth.width <= 0 || smooth.height <= 0) return g;
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, smooth.width, smooth.height);
  if (!t) return g;
  std::vector<uint32_t> pixels(smooth.coverage.size());
  // In the text's own colour: blending needs no colour modulation, which
  // SDL's software renderer draws much more slowly.
  const uint32_t colour = cell.colour & 0xFFFFFF;
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(smooth.coverage[i]) << 24 | colour;
  SDL_UpdateTexture(t, nullptr, pixels.data(), smooth.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  g = SharpText::Glyph{t, smooth.left, smooth.top, smooth.width, smooth.height};
  return g;
}

}  // namespace

void SdlPlatform::ApplyTextSetting(bool sharp) {
  Impl& m = *impl_;
  if (sharp == m.sharp.on) return;
  m.sharp.on = sharp;
  // Text drawn from now on is recorded (the screen's text so far stays pixels).
  RecordTextInto(sharp ? &m.sharp.layer : nullptr);
  if (!sharp) m.sharp.layer.Clear();
  m.settle = std::max(m.settle, 1);
}

bool SdlPlatform::SharpTextShows() const {
  const Impl& m = *impl_;
  return m.sharp.on && !m.history && m.game.w > kScreenWidth && m.sharp.layer.size() > 0;
}

bool SdlPlatform::SharpTextUnaffected(const Rect& changed) const {
  const Impl& m = *impl_;
  if (!SharpTextShows()) return !m.sharp.texture_textless;
  // Two pixels around each character: its smooth edges reach a little past its pixels.
  return m.sharp.texture_textless && m.sharp.layer.Unaffected(changed, 2);
}

void SdlPlatform::UploadPicture(bool changed) {
  Impl& m = *impl_;
  bool sharp = SharpTextShows();
  // Text drawn over itself changes no pixel, but the layer must look again.
  if (!changed && sharp == m.sharp.texture_textless && !(sharp && m.sharp.layer.stale())) return;
  const Surface* picture = &surface_;
  if (sharp) {
    m.sharp.layer.Update(surface_);
    picture = &m.sharp.layer.textless();
  }
  SDL_UpdateTexture(m.texture, nullptr, picture->pixels.data(), picture->width * 4);
  m.sharp.texture_textless = sharp;
}

void SdlPlatform::DrawSharpText() {
  Impl& m = *impl_;
  if (!SharpTextShows() || !m.sharp.texture_textless) return;
  SharpText& sharp = m.sharp;
  double scale = static_cast<double>(m.game.w) / kScreenWidth;
  if (scale != sharp.scale || sharp.glyphs.size() > kMaxGlyphTextures) {
    sharp.Forget();
    sharp.scale = scale;
  }
  SDL_RenderSetClipRect(m.renderer, &m.game);
  for (const DrawnCell* cell : sharp.layer.live()) {
    auto [it, added] = sharp.glyphs.try_emplace(GlyphKey(*cell));
    if (added) it->second = MakeGlyph(m.renderer, *cell, scale);
    const SharpText::Glyph& g = it->second;
    if (!g.texture) continue;
    Point corner = ScaledCorner(cell->x, cell->y, scale, Point{m.game.x, m.game.y});
    SDL_Rect dst{corner.x + g.left, corner.y + g.top, g.width, g.height};
    SDL_RenderCopy(m.renderer, g.texture, nullptr, &dst);
  }
  SDL_RenderSetClipRect(m.renderer, nullptr);
}

void SdlPlatform::SaveWindowScreenshot() {
  Impl& m = *impl_;
  if (!m.renderer || m.game.w <= 0 || m.game.h <= 0) return;
  // The picture and its text drawn again where the window shows them, and
  // read back before anything else is drawn over them.
  if (m.history) {
    SDL_UpdateTexture(m.texture, nullptr, m.overlay.pixels.data(), m.overlay.width * 4);
  } else {
    UploadPicture(true);
  }
  DrawPicture();
  DrawSharpText();
  Surface shot(m.game.w, m.game.h);
  bool ok = SDL_RenderReadPixels(m.renderer, &m.game, SDL_PIXELFORMAT_RGB888, shot.pixels.data(), shot.width * 4) == 0;
  for (uint32_t& p : shot.pixels) p &= 0xFFFFFF;
  m.settle = std::max(m.settle, 1);
  if (ok) {
    SaveScreenshot(&shot);
  } else {
    SetTitleNote("screenshot could not be saved");
  }
}

}  // namespace quillo
