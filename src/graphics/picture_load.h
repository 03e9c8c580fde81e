#pragma once
// Loading picture files into the picture slots, and the game palette.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine.h"

namespace quillo {

// The scenario folders, by scenario number: the pictures of a playing
// scenario come from its folder.
extern const char* const kScenarioFolders[kScenarioCount];

// The path a picture is looked for at: in modes 5 and 12 the scenario's
// folder first; at most 127 characters.
std::string PicturePath(Engine& e, std::string_view name);
// The path of a picture a playing scenario (0-4) loads, as PicturePath
// gives it in those modes.
std::string ScenarioPicturePath(int32_t scenario, std::string_view name);

// Loads `name` into picture slot `slot` (0-11); a non-zero palette mode
// makes the file's colours the game palette. Failures are shown to the
// player; a file that cannot be opened ends the program.
void LoadPictureFile(Engine& e, int slot, std::string_view name, int32_t palette_mode);

}  // namespace quillo
