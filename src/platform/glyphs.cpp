#include "platform/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "platform/codec.h"
#include "platform/font_lookup.h"

namespace quillo {
namespace {

struct Glyph {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> bits;  // width x height, 1 where the glyph is
};

// The installed font and the glyphs drawn from it, shared by every renderer
// of the process: opening the font and finding it through fontconfig are
// slow, and a glyph depends only on its size, weight and code point.
class Face {
 public:
  static Face& Shared() {
    static Face face;
    return face;
  }
  ~Face() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  // Opens the font text is drawn in now (CurrentFont); another one than
  // before (the player chose one) is opened afresh, its glyphs drawn anew.
  // Called with the mutex held.
  bool ok() {
    std::string path = CurrentFont().path;
    if (opened_ && path == path_) return face_ != nullptr;
    opened_ = true;
    path_ = path;
    cache_.clear();
    if (face_) FT_Done_Face(face_);
    face_ = nullptr;
    if (path.empty() || (!library_ && FT_Init_FreeType(&library_) != 0)) return false;
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) face_ = nullptr;
    return face_ != nullptr;
  }
  const Glyph& GlyphFor(const FontSpec& spec, char32_t cp);
  SmoothGlyph Smooth(const FontSpec& spec, char32_t cp, double scale);
  // The code point of a one- or two-byte Shift-JIS character, converted
  // once and then kept (drawing converts every character of every line).
  char32_t CodePoint(std::string_view sjis_char) {
    uint32_t code = static_cast<uint32_t>(sjis_char.size()) << 16 | static_cast<unsigned char>(sjis_char[0]) << 8 |
                    (sjis_char.size() > 1 ? static_cast<unsigned char>(sjis_char[1]) : 0u);
    auto [it, added] = code_points_.try_emplace(code, 0);
    if (added) it->second = SjisCodePoint(sjis_char);
    return it->second;
  }
  std::mutex& mutex() { return mutex_; }

 private:
  std::mutex mutex_;
  bool opened_ = false;
  std::string path_;  // the file face_ was opened from
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  // By height, width, boldness and code point (GlyphKey); a node's glyph never moves.
  std::unordered_map<uint64_t, Glyph> cache_;
  std::unordered_map<uint32_t, char32_t> code_points_;  // length << 16 | first byte << 8 | second byte
};

}  // namespace

GlyphRenderer::GlyphRenderer() = default;
GlyphRenderer::~GlyphRenderer() = default;

int GlyphRenderer::AddFont(const FontSpec& spec) {
  int id = next_font_++;
  FontSpec s = spec;
  // Glyphs are drawn 1 to 256 pixels high (a script's font line may ask for
  // anything); the cell layout keeps the size asked for.
  s.height = std::clamp(s.height, 1, kMaxGlyphPixels);
  s.width = std::clamp(s.width, 0, kMaxGlyphPixels);
  fonts_[id] = s;
  advance_[id] = spec.width;
  return id;
}

const FontSpec* GlyphRenderer::Spec(int font) const {
  auto it = fonts_.find(font);
  return it == fonts_.end() ? nullptr : &it->second;
}

bool GlyphRenderer::RemoveFont(int font) {
  advance_.erase(font);
  return fonts_.erase(font) != 0;
}

char32_t SjisCodePoint(std::string_view sjis_char) {
  // The one-byte 0x5C is the yen sign in Japanese fonts of the games' system
  // (file names keep it as the folder separator; only drawn text shows it so).
  if (sjis_char.size() == 1 && sjis_char[0] == '\x5C') return U'\u00A5';
  std::string utf8 = SjisToUtf8(sjis_char);
  if (utf8.empty() || utf8 == "\xEF\xBF\xBD") return 0;
  auto c = static_cast<unsigned char>(utf8[0]);
  int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < n && k < static_cast<int>(utf8.size()); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3F);
  return cp;
}

const Glyph& Face::GlyphFor(const FontSpec& spec, char32_t cp) {
  bool bold = spec.weight >= 600;
  // Heights and widths are clamped to 0-256 (9 bits each), code points take 21.
  uint64_t key = static_cast<uint64_t>(spec.height & 0x1FF) << 31 | static_cast<uint64_t>(spec.width & 0x1FF) << 22 |
                 static_cast<uint64_t>(bold ? 1 : 0) << 21 | (cp & 0x1FFFFF);
  auto [it, added] = cache_.try_emplace(key);
  Glyph& g = it->second;
  if (!added) return g;
  FT_Face face = face_;
  // The cell is `height` pixels high and a half-width character `width`
  // pixels wide: the em is scaled to both.
  if (spec.width <= 0 ||
      FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(spec.width * 2), static_cast<FT_UInt>(spec.height)) != 0) {
    return g;
  }
  FT_UInt index = FT_Get_Char_Index(face, cp);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return g;
  if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_EmboldenXY(&face->glyph->outline, 64, 0);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  int ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  g.left = face->glyph->bitmap_left;
  g.top = ascender - face->glyph->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.bits.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
  for (int y = 0; y < g.height; ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) g.bits[static_cast<size_t>(y * g.width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return g;
}

SmoothGlyph Face::Smooth(const FontSpec& spec, char32_t cp, double scale) {
  SmoothGlyph g;
  FT_Face face = face_;
  // The baseline where Draw puts it in the cell, times the scale.
  if (spec.width <= 0 ||
      FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(spec.width * 2), static_cast<FT_UInt>(spec.height)) != 0) {
    return g;
  }
  auto baseline = static_cast<int>(std::lround(static_cast<double>((face->size->metrics.ascender + 32) >> 6) * scale));
  // The em scaled as Draw scales it, times `scale`, in FreeType's 1/64 pixels.
  auto size = static_cast<FT_F26Dot6>(spec.height * scale * 64 + 0.5);
  auto width = static_cast<FT_F26Dot6>(spec.width * 2 * scale * 64 + 0.5);
  if (spec.width <= 0 || size <= 0 || width <= 0 || FT_Set_Char_Size(face, width, size, 72, 72) != 0) return g;
  FT_UInt index = FT_Get_Char_Index(face, cp);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return g;
  if (spec.weight >= 600 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_EmboldenXY(&face->glyph->outline, static_cast<FT_Pos>(64 * scale + 0.5), 0);
  }
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
  g.left = face->glyph->bitmap_left;
  g.top = baseline - face->glyph->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
  int grays = std::max(2, static_cast<int>(bm.num_grays));
  for (int y = 0; y < g.height; ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      g.coverage[static_cast<size_t>(y * g.width + x)] = static_cast<uint8_t>(row[x] * 255 / (grays - 1));
    }
  }
  return g;
}

SmoothGlyph DrawSmooth(const FontSpec& font, std::string_view sjis_char, double scale) {
  Face& shared = Face::Shared();
  std::lock_guard<std::mutex> lock(shared.mutex());
  if (sjis_char.empty() || !(scale > 0 && scale <= 64) || !shared.ok()) return {};
  char32_t cp = shared.CodePoint(sjis_char);
  if (cp <= 0x20) return {};
  FontSpec spec = font;
  spec.height = std::clamp(spec.height, 1, kMaxGlyphPixels);
  spec.width = std::clamp(spec.width, 0, kMaxGlyphPixels);
  return shared.Smooth(spec, cp, scale);
}

bool GlyphRenderer::Draw(int font, Surface& target, int x, int y, std::string_view sjis, uint32_t xrgb,
                         std::vector<DrawnCell>* drawn) {
  Face& shared = Face::Shared();
  std::lock_guard<std::mutex> lock(shared.mutex());
  if (!shared.ok()) return false;
  auto it = fonts_.find(font);
  if (it == fonts_.end()) return true;  // no such font: nothing to draw
  const FontSpec& spec = it->second;
  const int64_t advance = advance_[font];
  int64_t pen = x;
  for (size_t i = 0; i < sjis.size();) {
    size_t n =
        std::min<size_t>(static_cast<size_t>(SjisCharLength(static_cast<unsigned char>(sjis[i]))), sjis.size() - i);
    char32_t cp = shared.CodePoint(sjis.substr(i, n));
    if (cp > 0x20) {
      const Glyph& g = shared.GlyphFor(spec, cp);
      // The glyph's rows and columns that fall inside the target.
      int64_t top = int64_t{y} + g.top, left = pen + g.left;
      int gy0 = static_cast<int>(std::clamp<int64_t>(-top, 0, g.height));
      int gy1 = static_cast<int>(std::clamp<int64_t>(target.height - top, 0, g.height));
      int gx0 = static_cast<int>(std::clamp<int64_t>(-left, 0, g.width));
      int gx1 = static_cast<int>(std::clamp<int64_t>(target.width - left, 0, g.width));
      if (drawn && gx1 > gx0 && gy1 > gy0 && pen >= INT32_MIN && pen <= INT32_MAX) {
        DrawnCell& cell = drawn->emplace_back();
        cell.x = static_cast<int>(pen);
        cell.y = y;
        cell.font = spec;
        cell.length = static_cast<uint8_t>(std::min<size_t>(n, 2));
        std::copy_n(sjis.data() + i, cell.length, cell.bytes);
        cell.colour = xrgb;
        cell.box = Rect{static_cast<int>(left + gx0), static_cast<int>(top + gy0), static_cast<int>(left + gx1),
                        static_cast<int>(top + gy1)};
        for (int gy = gy0; gy < gy1; ++gy) {
          const uint32_t* row = target.row(static_cast<int>(top + gy));
          const uint8_t* bits = g.bits.data() + static_cast<size_t>(gy) * static_cast<size_t>(g.width);
          cell.mask.insert(cell.mask.end(), bits + gx0, bits + gx1);
          cell.under.insert(cell.under.end(), row + left + gx0, row + left + gx1);
        }
      }
      for (int gy = gy0; gy < gy1; ++gy) {
        uint32_t* row = target.row(static_cast<int>(top + gy));
        const uint8_t* bits = g.bits.data() + static_cast<size_t>(gy) * static_cast<size_t>(g.width);
        for (int gx = gx0; gx < gx1; ++gx) {
          if (bits[gx]) row[left + gx] = xrgb;
        }
      }
    }
    pen += static_cast<int64_t>(n) * advance;
    i += n;
  }
  return true;
}

}  // namespace quillo
