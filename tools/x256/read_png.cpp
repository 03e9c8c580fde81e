/*
 * Decodes a PNG held in memory to opaque RGB by blending it over a background, and reads such a
 * colour from hex text. ReadPng owns the libpng structs and the buffers and lends them to
 * ReadRows, which libpng re-enters by a jump when it meets an error. Blending starts only after
 * the structs are freed and the rows have been read whole.
 */
#include "read_png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace quillo::x256tool {
namespace {

struct Source {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // `at` never passes `size`, so the subtraction cannot wrap. png_error does not return, so a
  // short source is never copied from.
  if (count > source->size - source->at) png_error(png, "truncated");
  std::memcpy(out, source->data + source->at, count);
  source->at += count;
}

// Returning is enough for an error too: libpng then makes the jump to the setjmp point itself.
void Silent(png_structp, png_const_charp) {}

// Adding 127 rounds to the nearest: 3 at alpha 128 over 0 is 384 / 255, about 1.5, and gives 2.
// Alpha 255 gives exactly the colour, alpha 0 exactly the background.
uint8_t Over(uint8_t colour, uint8_t alpha, uint8_t background) {
  return static_cast<uint8_t>((colour * alpha + background * (255 - alpha) + 127) / 255);
}

// The rows as 8-bit RGBA; false on a broken file. Kept apart from the
// compositing so that nothing with a destructor lives across setjmp.
bool ReadRows(png_structp png, png_infop info, Source& source, std::vector<uint8_t>& rgba, std::vector<png_bytep>& rows,
              uint32_t& width, uint32_t& height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, ReadFromMemory);
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  // The limit holds the buffer to 16384 x 16384 x 4 bytes, which is 1 GiB.
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
  png_set_expand(png);    // palette and low-bit grey to 8 bits, tRNS to alpha
  png_set_scale_16(png);  // 16-bit samples to 8 by rounding, no gamma
  png_set_gray_to_rgb(png);
  // Adds an opaque alpha only where there is none yet, so that pixels come out as 4 bytes.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below are width * 4 bytes apart; with longer rows libpng would write past
  // them.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(height);
  for (uint32_t y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels is refused too.
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<ReadPicture> ReadPng(const uint8_t* data, size_t size, uint32_t background) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Silent, Silent);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  // Starts at 0 because libpng reads the 8 signature bytes again itself.
  Source source{data, size, 0};
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  uint32_t width = 0, height = 0;
  bool ok = ReadRows(png, info, source, rgba, rows, width, height);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return std::nullopt;
  ReadPicture out{Surface(static_cast<int>(width), static_cast<int>(height)), false};
  auto bg_r = static_cast<uint8_t>(background >> 16), bg_g = static_cast<uint8_t>(background >> 8),
       bg_b = static_cast<uint8_t>(background);
  for (size_t i = 0; i < out.picture.pixels.size(); ++i) {
    const uint8_t* p = &rgba[4 * i];
    uint8_t a = p[3];
    if (a != 255) out.composited = true;
    out.picture.pixels[i] = static_cast<uint32_t>(Over(p[0], a, bg_r)) << 16 |
                            static_cast<uint32_t>(Over(p[1], a, bg_g)) << 8 | Over(p[2], a, bg_b);
  }
  return out;
}

// "#FF8000" and "FF8000" both give 0xFF8000. Only one leading # is dropped, so a second one fails
// as a digit.
std::optional<uint32_t> ParseColour(const std::string& text) {
  std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  if (hex.size() != 6) return std::nullopt;
  uint32_t value = 0;
  for (char c : hex) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

}  // namespace quillo::x256tool
