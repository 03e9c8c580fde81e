#pragma once
// What every picture of the demo is painted with: colours, boxes, discs,
// skies, copies, text in the game font, and writing a picture as an X256
// file.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/glyphs.h"
#include "platform/surface.h"

namespace demo_art {

// 0xRRGGBB from channels, each held to 0-255.
uint32_t Rgb(int r, int g, int b);
// Fills x0 <= x < x1, y0 <= y < y1.
void Box(quillo::Surface& s, int x0, int y0, int x1, int y1, uint32_t c);
// Fills the ellipse around (cx, cy) with radii rx and ry.
void Disc(quillo::Surface& s, double cx, double cy, double rx, double ry, uint32_t c);
// A vertical gradient in 30 bands over the first `height` rows (all of them
// when negative): few colours, rows that pack well.
void Sky(quillo::Surface& s, uint32_t top, uint32_t bottom, int height = -1);
// `count` white stars above max_y, spread over the first `width` columns.
void Stars(quillo::Surface& s, int count, int max_y, int width);
// Copies a w x h rectangle of `from` at (sx, sy) into `to` at (dx, dy).
void Copy(quillo::Surface& to, int dx, int dy, const quillo::Surface& from, int sx, int sy, int w, int h);

std::string Sjis(const char* utf8);
// Text in a font of the glyph renderer, its first cell's corner at (x, y).
void Text(quillo::GlyphRenderer& g, int font, quillo::Surface& s, int x, int y, const char* utf8, uint32_t c);

// Writes a picture as an X256 file (packed or raw, whichever is smaller),
// making its folder; false, with a line on standard error, on failure.
bool Save(const std::filesystem::path& path, const quillo::Surface& s);

}  // namespace demo_art
