#pragma once
// The program's icon: a quill on an ink-blue disc, drawn by code.

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace quillo {

const Icon& ProgramIcon();

// The same icon drawn at `size` x `size` pixels, 0xAARRGGBB, for the
// desktop's icon theme (32: the program's own icon, pixel for pixel).
std::vector<uint32_t> ProgramIconPixels(int size);

}  // namespace quillo
