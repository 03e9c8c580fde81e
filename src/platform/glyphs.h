#pragma once
// Text in the game font: Shift-JIS drawn with FreeType from the installed
// Japanese gothic, sharp (one bit per pixel), each character in its cell:
// a two-byte character takes two half-widths, a one-byte character one.

#include <cstdint>
#include <map>
#include <memory>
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
  struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> bits;  // width x height, 1 where the glyph is
  };
  struct Face;
  const Glyph* GlyphFor(const FontSpec& spec, char32_t cp);
  bool OpenFace();

  std::map<int, FontSpec> fonts_;
  std::map<int, int> advance_;  // a half-width cell's width, as asked
  int next_font_ = 1;
  std::unique_ptr<Face> face_;
  bool tried_ = false;
  std::map<std::tuple<int, int, int, char32_t>, Glyph> cache_;  // height, width, bold, code point
};

// The code point of one Shift-JIS character (1 or 2 bytes), or 0 for bytes
// that are no character.
char32_t SjisCodePoint(std::string_view sjis_char);

}  // namespace quillo
