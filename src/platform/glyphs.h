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

// One character as Draw put it into the target: its cell's top-left corner,
// the font, its bytes and colour, and within `box` (the target's pixels the
// glyph covered, clipped to the target) the glyph's mask and what the target
// held there before.
struct DrawnCell {
  int x = 0, y = 0;
  FontSpec font;
  char bytes[2] = {};
  uint8_t length = 0;
  uint32_t colour = 0;
  Rect box;
  std::vector<uint8_t> mask;    // box's width x height, 1 where the glyph was drawn
  std::vector<uint32_t> under;  // the same pixels as they stood before
  std::string_view text() const { return std::string_view(bytes, length); }
};

// A character drawn smoothly (256 levels of coverage) at some scale of its
// font: its pixels relative to the scaled cell's top-left corner.
struct SmoothGlyph {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width x height, 0 none to 255 full
};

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
  // With `drawn`, each character drawn is added to it as it was drawn.
  bool Draw(int font, Surface& target, int x, int y, std::string_view sjis, uint32_t xrgb,
            std::vector<DrawnCell>* drawn = nullptr);
  // The font's glyph size and weight (clamped as drawn), or null.
  const FontSpec* Spec(int font) const;

 private:
  std::map<int, FontSpec> fonts_;
  std::map<int, int> advance_;  // a half-width cell's width, as asked
  int next_font_ = 1;
};

// The code point one Shift-JIS character (1 or 2 bytes) is drawn as, or 0
// for bytes that are no character. The byte 0x5C is drawn as the yen sign
// U+00A5, as the games' Japanese fonts drew it.
char32_t SjisCodePoint(std::string_view sjis_char);

// One Shift-JIS character of `font` drawn smoothly at `scale` times the
// font's size, placed in its scaled cell as Draw places it in the cell.
// Empty when there is no font or no such character. Drawn anew on every
// call: the window keeps what it made of them.
SmoothGlyph DrawSmooth(const FontSpec& font, std::string_view sjis_char, double scale);

}  // namespace quillo
