#pragma once
// The picture file format "X256": a 12-byte header ("X256", width, height,
// palette form, packing; little-endian signed 16-bit), an optional colour
// count, a colour table of red-green-blue triples, and 8-bit pixel rows, raw
// or run-length packed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace quillo {

// Pictures whose rows, padded to four bytes, take more than this are refused.
constexpr size_t kMaxPaddedPictureBytes = 650040;

enum class X256Status : uint8_t {
  Ok,
  HeaderRejected,  // marker, sizes, palette form, packing, colour count or table
  Broken,          // a pixel row came short: the rows read still make a picture
};

struct X256Picture {
  int width = 0;
  int height = 0;
  int colours = 0;                    // the colours the file declares
  std::vector<uint8_t> palette;       // colours x (red, green, blue), as in the file
  std::array<uint32_t, 256> table{};  // XRGB; entries past `colours` are black
  std::vector<uint8_t> pixels;        // width x height, top row first
  size_t pixels_read = 0;             // pixels decoded before the file ended
  bool packed = false;
};

struct X256Decoded {
  X256Status status = X256Status::HeaderRejected;
  X256Picture picture;
};

// The picture with its 8-bit pixels (for tools).
X256Decoded DecodeX256(const uint8_t* data, size_t size);

// The picture in XRGB through its own colour table, decoded straight into
// the one pixel buffer; pixels that were never read are black.
struct X256Loaded {
  X256Status status = X256Status::HeaderRejected;
  Surface surface;
  std::vector<uint8_t> palette;  // colours x (red, green, blue)
};
X256Loaded LoadX256(const uint8_t* data, size_t size);

// The 8-bit picture in XRGB, as LoadX256 gives it.
Surface ToSurface(const X256Picture& picture);

// Writes a picture with palette form 2 and its real colour count (1-256),
// packed or raw. `palette` holds count x (red, green, blue).
std::vector<uint8_t> EncodeX256(int width, int height, const std::vector<uint8_t>& palette,
                                const std::vector<uint8_t>& pixels, bool packed);

}  // namespace quillo
