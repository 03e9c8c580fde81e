#pragma once
// The pictures of the demo's animation scene (anims.plt), in the first
// scenario's folder: the room, the girl with her mouth and eye strips, the
// lamp's flickering sheet and the wall clock's pendulum frames.

#include <filesystem>

#include "platform/surface.h"

namespace demo_art {

// Writes one picture as an X256 file; false on failure.
using SaveFn = bool (*)(const std::filesystem::path& path, const quillo::Surface& picture);

bool DrawAnimationArt(const std::filesystem::path& game_dir, SaveFn save);

}  // namespace demo_art
