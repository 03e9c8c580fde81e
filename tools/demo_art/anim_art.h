#pragma once
// The pictures of the demo's animation scene (anims.plt), in the first
// scenario's folder: the room, the girl with her mouth and eye strips, the
// lamp's flickering sheet and the wall clock's pendulum frames.

#include <filesystem>

#include "platform/surface.h"

namespace demo_art {

bool DrawAnimationArt(const std::filesystem::path& game_dir);

}  // namespace demo_art
