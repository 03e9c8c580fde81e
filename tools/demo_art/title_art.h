#pragma once
// The demo's title screens (mmenu1.bmp to mmenu5.bmp), drawn by code.

#include <filesystem>

#include "platform/glyphs.h"

namespace demo_art {

// Writes them into the game folder; false when one could not be written.
bool DrawTitleArt(quillo::GlyphRenderer& glyphs, const std::filesystem::path& dir);

}  // namespace demo_art
