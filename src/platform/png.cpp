/*
 * Converts between a surface's 0xRRGGBB pixels and PNG bytes in memory, through libpng's
 * simplified png_image interface. Both directions zero the png_image and set its version before
 * the first call, as libpng requires, and pass a row stride of 0, meaning rows packed without
 * gaps.
 */
#include "platform/png.h"

#include <png.h>

#include <cstring>

namespace quillo {

std::vector<uint8_t> EncodePng(const Surface& surface) {
  std::vector<uint8_t> out;
  if (surface.empty()) return out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height) * 3);
  for (size_t i = 0; i < surface.pixels.size(); ++i) {
    uint32_t p = surface.pixels[i];
    rgb[3 * i] = static_cast<uint8_t>(p >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(p);
  }
  png_alloc_size_t size = 0;
  // Given no buffer, this call only works out the size, so that the next one has a vector long
  // enough to write into.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return out;
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) out.clear();
  out.resize(size);
  return out;
}

std::optional<Surface> DecodePng(const uint8_t* data, size_t size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB
  // Checked before the surface takes its memory: at the limit that is 1 GiB, at four bytes a
  // pixel.
  if (image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    return std::nullopt;
  }
  Surface s(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, s.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // The colour is not blended: 0x80FF0000 becomes 0x00FF0000.
  for (uint32_t& p : s.pixels) p &= 0xFFFFFF;
  return s;
}

}  // namespace quillo
