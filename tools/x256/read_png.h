#pragma once
// The x256 tool's PNG reader: every PNG form libpng reads, 16-bit samples
// scaled to 8 bits as they are (no gamma change), transparency composited
// over a background colour.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/surface.h"

namespace quillo::x256tool {

struct ReadPicture {
  Surface picture;
  bool composited = false;  // some pixel was not fully opaque
};

// `background` is XRGB. Nothing when the bytes are no PNG picture.
std::optional<ReadPicture> ReadPng(const uint8_t* data, size_t size, uint32_t background);

// "#RRGGBB" or "RRGGBB" as XRGB; nothing for anything else.
std::optional<uint32_t> ParseColour(const std::string& text);

}  // namespace quillo::x256tool
