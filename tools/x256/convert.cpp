/*
 * Turns a picture into colour indexes with a colour table, packs these as an X256 file, and puts
 * such a file into words. Encode checks the size and the colour count before ToIndexed does its
 * work, then builds the file from the result. A failure comes back as an empty optional with the
 * reason in `error`. Describe takes nothing from the other two and decodes the bytes afresh.
 */
#include "convert.h"

#include <libimagequant.h>

#include <map>
#include <sstream>

#include "graphics/x256.h"

namespace quillo::x256tool {

// An asked-for count is an upper limit: with a limit of 16, a picture of 10 colours keeps its own,
// and one of 20 is quantised.
std::optional<Indexed> ToIndexed(const Surface& picture, int colours, std::string& error) {
  Indexed out;
  out.pixels.resize(picture.pixels.size());
  std::map<uint32_t, uint8_t> index;
  bool fits = true;
  for (uint32_t p : picture.pixels) {
    if (index.count(p)) continue;
    // A new colour when 256 are known is the 257th, more than an 8-bit index can tell apart, so
    // the scan stops.
    if (index.size() == 256) {
      fits = false;
      break;
    }
    index.emplace(p, 0);
  }
  int limit = colours > 0 ? colours : 256;
  if (fits && static_cast<int>(index.size()) <= limit) {
    // The map runs in ascending colour order, so the table does not depend on where a colour first
    // appears. With 256 colours the last index is 255, and `next` wraps to 0 without being used
    // again.
    uint8_t next = 0;
    for (auto& [colour, i] : index) {
      i = next++;
      out.palette.insert(out.palette.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                             static_cast<uint8_t>(colour)});
    }
    for (size_t i = 0; i < picture.pixels.size(); ++i) out.pixels[i] = index[picture.pixels[i]];
    return out;
  }
  std::vector<uint8_t> rgba(picture.pixels.size() * 4);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    uint32_t p = picture.pixels[i];
    rgba[4 * i] = static_cast<uint8_t>(p >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(p);
    rgba[4 * i + 3] = 255;
  }
  liq_attr* attr = liq_attr_create();
  if (liq_set_max_colors(attr, limit) != LIQ_OK) {
    error = "the colours cannot be reduced to " + std::to_string(limit);
    liq_attr_destroy(attr);
    return std::nullopt;
  }
  // The image refers to `rgba` without copying it, so the vector must live until
  // liq_image_destroy.
  liq_image* image = liq_image_create_rgba(attr, rgba.data(), picture.width, picture.height, 0);
  liq_result* result = nullptr;
  if (!image || liq_image_quantize(image, attr, &result) != LIQ_OK) {
    error = "the colours could not be reduced";
    if (image) liq_image_destroy(image);
    liq_attr_destroy(attr);
    return std::nullopt;
  }
  liq_set_dithering_level(result, 1.0f);
  liq_write_remapped_image(result, image, out.pixels.data(), out.pixels.size());
  // Read after the remap, which may still adjust the palette to the picture.
  const liq_palette* pal = liq_get_palette(result);
  // The count can be lower than the limit, so the table takes its length from here.
  for (unsigned i = 0; i < pal->count; ++i)
    out.palette.insert(out.palette.end(), {pal->entries[i].r, pal->entries[i].g, pal->entries[i].b});
  out.quantised = true;
  liq_result_destroy(result);
  liq_image_destroy(image);
  liq_attr_destroy(attr);
  return out;
}

std::optional<std::vector<uint8_t>> Encode(const Surface& picture, const EncodeOptions& options, std::string& error) {
  // A row of 5 pixels counts as 8, so 5x10 takes 80 and not 50.
  size_t padded = static_cast<size_t>((picture.width + 3) & ~3) * static_cast<size_t>(picture.height);
  if (picture.width <= 0 || picture.height <= 0 || picture.width > 32767 || picture.height > 32767 ||
      padded > kMaxPaddedPictureBytes) {
    error = "the picture is " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
            ", larger than the engine loads: its area may be at most 1280x480 pixels' worth (" +
            std::to_string(kMaxPaddedPictureBytes) + " pixels, each row counted up to a multiple of 4), in any shape";
    return std::nullopt;
  }
  if (options.colours != 0 && (options.colours < 2 || options.colours > 256)) {
    error = "a picture needs 2 to 256 colours";
    return std::nullopt;
  }
  std::optional<Indexed> indexed = ToIndexed(picture, options.colours, error);
  if (!indexed) return std::nullopt;
  std::vector<uint8_t> packed = EncodeX256(picture.width, picture.height, indexed->palette, indexed->pixels, true);
  std::vector<uint8_t> raw = EncodeX256(picture.width, picture.height, indexed->palette, indexed->pixels, false);
  // Packed rows are chosen by default only when strictly shorter; at equal size the raw ones win.
  switch (options.packing) {
    case Packing::Packed: return packed;
    case Packing::Raw: return raw;
    default: return packed.size() < raw.size() ? packed : raw;
  }
}

std::string Describe(const std::vector<uint8_t>& file) {
  X256Decoded d = DecodeX256(file.data(), file.size());
  std::ostringstream s;
  if (d.status == X256Status::HeaderRejected) {
    s << "not a picture the engine loads (its header is rejected)";
    return s.str();
  }
  const X256Picture& p = d.picture;
  s << p.width << "x" << p.height << ", " << p.colours << " colours, " << (p.packed ? "packed" : "raw") << " rows, "
    << file.size() << " bytes";
  if (d.status == X256Status::Broken) s << "; broken after " << p.pixels_read << " of " << p.pixels.size() << " pixels";
  return s.str();
}

}  // namespace quillo::x256tool
