#pragma once
// Sharp text: in a window larger than the picture, the characters the text
// layer finds on the screen are drawn from the font at the window's size
// over the picture without them (platform/text_layer.h).

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "platform/text_layer.h"

namespace quillo {

struct SharpText {
  bool on = true;  // the setting
  TextLayer layer;
  bool texture_textless = false;  // the picture's texture holds the layer's picture without its text
  // The glyphs drawn so far at `scale`, by font, character and colour: the
  // colour with the glyph's coverage as alpha.
  struct Glyph {
    SDL_Texture* texture = nullptr;  // null: nothing to draw
    int left = 0, top = 0, width = 0, height = 0;
  };
  std::unordered_map<uint64_t, Glyph> glyphs;
  double scale = 0;

  // Lets every glyph texture go (before the renderer goes).
  void Forget() {
    for (auto& [key, g] : glyphs) {
      if (g.texture) SDL_DestroyTexture(g.texture);
    }
    glyphs.clear();
  }
};

}  // namespace quillo
