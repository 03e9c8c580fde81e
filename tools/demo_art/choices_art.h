#pragma once
// The pictures of the demo's choice scenes (choices_art.cpp).

#include <filesystem>

// Writes trap/CROSS.BMP and trap/TEAHOUSE.BMP under the game folder.
bool DrawChoicePictures(const std::filesystem::path& dir);
