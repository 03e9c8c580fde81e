#pragma once
// Text in the game font: Shift-JIS drawn with FreeType from the installed
// Japanese gothic, sharp (one bit per pixel), each character in its cell:
// a two-byte character takes two half-widths, a one-byte character one.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/surface.h"

namespace quillo {

constexpr int kMaxGlyphPixels = 256;

class GlyphRenderer {
 public:
  GlyphRenderer();
  ~GlyphRenderer();
  GlyphRenderer(const GlyphRenderer&) = delete;
  GlyphRenderer& operator=(const GlyphRenderer&) = delete;

  // A font handle (> 0). The font file is opened when text is first drawn.
  int AddFont(const FontSpec& spec);
  bool RemoveFont(int font);
  // Draws `sjis` with the top-left corner of its first cell at (x, y); the
  // background stays as it was. False when no Japanese font is installed.
  bool Draw(int font, Surface& target, int x, int y, std::string_view sjis, uint32_t xrgb);

 private:
  std::map<int, FontSpec> fonts_;
  std::map<int, int> advance_;  // a half-width cell's width, as asked
  int next_font_ = 1;
};

// The code point one Shift-JIS character (1 or 2 bytes) is drawn as, or 0
// for bytes that are no character. The byte 0x5C is drawn as the yen sign
// U+00A5, as the games' Japanese fonts drew it.
char32_t SjisCodePoint(std::string_view sjis_char);

}  // namespace quillo
