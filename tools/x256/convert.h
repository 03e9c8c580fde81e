#pragma once
// The conversions of the x256 tool: PNG pictures to X256 files and back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace quillo::x256tool {

enum class Packing { Smallest, Packed, Raw };

struct EncodeOptions {
  Packing packing = Packing::Smallest;
  int colours = 0;  // 2 to 256; 0: exact when the picture has at most 256 colours, else 256
};

struct Indexed {
  std::vector<uint8_t> palette;  // count x (red, green, blue)
  std::vector<uint8_t> pixels;
  bool quantised = false;
};

// The picture as 8-bit pixels and a colour table: its own colours when they
// fit (and no count is asked for), else quantised with libimagequant.
std::optional<Indexed> ToIndexed(const Surface& picture, int colours, std::string& error);

// An X256 file of the picture (palette form 2, its real colour count).
std::optional<std::vector<uint8_t>> Encode(const Surface& picture, const EncodeOptions& options, std::string& error);

// A short description of an X256 file.
std::string Describe(const std::vector<uint8_t>& file);

}  // namespace quillo::x256tool
