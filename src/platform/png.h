#pragma once
// PNG pictures of surfaces, for screenshots (libpng).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/surface.h"

namespace quillo {

// The surface as an 8-bit RGB PNG file; empty on failure.
std::vector<uint8_t> EncodePng(const Surface& surface);

// A PNG file's pixels as XRGB (alpha dropped); nothing when it is no PNG.
std::optional<Surface> DecodePng(const uint8_t* data, size_t size);

}  // namespace quillo
