#pragma once
// The name input's pictures for the demo: "moji.bmp", the kana screen drawn
// at the engine's own grid cells, and "ber.bmp", the mark under the next
// character.

#include <filesystem>

#include "platform/glyphs.h"

bool SaveNameScreen(quillo::GlyphRenderer& glyphs, const std::filesystem::path& dir);
