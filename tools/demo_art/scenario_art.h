#pragma once
// The pictures of the demo's second to fifth scenarios, each in its own
// folder: inga's room at dusk and the same room yesterday morning,
// i_am_i's mirror and its ripples, dream's field with its fireflies, and
// tuishi's classroom with the pencil's three faces.

#include <filesystem>

#include "platform/glyphs.h"

namespace demo_art {

bool DrawScenarioArt(quillo::GlyphRenderer& glyphs, const std::filesystem::path& game_dir);

}  // namespace demo_art
