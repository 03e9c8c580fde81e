// The X256 picture format: headers, raw and packed rows, and the encoder.

#include "graphics/x256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillo {
namespace {

using Bytes = std::vector<uint8_t>;

// A file written by hand: header fields, then `rest` (colour count, table, rows).
Bytes File(int16_t width, int16_t height, int16_t form, int16_t packing, const Bytes& rest) {
  Bytes b = {'X', '2', '5', '6'};
  // Four 16-bit fields, low byte first, make a header of 12 bytes with the marker. Going through
  // uint16_t keeps negative values whole: -3 becomes 0xFFFD and is written FD FF.
  for (int16_t v : {width, height, form, packing}) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

// Palette form 2 with one colour, then the pixel data.
Bytes OneColour(int16_t width, int16_t height, int16_t packing, const Bytes& rows) {
  // A colour count of 1, low byte first, and one white entry. The pixel data thus starts at byte
  // 17. Most pixel values used below have no entry in this table, so those tests compare indices,
  // not colours.
  Bytes rest = {1, 0, 0xFF, 0xFF, 0xFF};
  rest.insert(rest.end(), rows.begin(), rows.end());
  return File(width, height, 2, packing, rest);
}

X256Decoded Decode(const Bytes& b) { return DecodeX256(b.data(), b.size()); }

TEST(X256, PackedRowsDecodeAsTheFormatSays) {
  struct Case {
    const char* what;
    int16_t width, height;
    Bytes rows;
    Bytes pixels;
    X256Status status;
  };
  // Two equal bytes start a run and the third is its whole length, the pair included: 41 41 05 is
  // five pixels. A length of 0 uses up its three bytes for nothing. A run is cut at the end of its
  // row, so 05 05 09 fills a row of three and the next row starts at 06. A single pixel left in a
  // row is read plain, since no pair fits.
  const Case kCases[] = {
      {"a run of five", 5, 1, {0x41, 0x41, 0x05}, {0x41, 0x41, 0x41, 0x41, 0x41}, X256Status::Ok},
      {"a run, then the last pixel plain",
       6,
       1,
       {0x41, 0x41, 0x05, 0x07},
       {0x41, 0x41, 0x41, 0x41, 0x41, 0x07},
       X256Status::Ok},
      {"a run of length 0 outputs nothing",
       3,
       1,
       {0x10, 0x20, 0x20, 0x00, 0x30, 0x31},
       {0x10, 0x30, 0x31},
       X256Status::Ok},
      {"the last pixel is not a run start", 2, 1, {0x10, 0x20}, {0x10, 0x20}, X256Status::Ok},
      {"two equal bytes as the last two pixels", 2, 1, {0x10, 0x10, 0x02}, {0x10, 0x10}, X256Status::Ok},
      {"a run longer than the row ends the row",
       3,
       2,
       {0x05, 0x05, 0x09, 0x06, 0x07, 0x08},
       {5, 5, 5, 6, 7, 8},
       X256Status::Ok},
      {"rows continue in one stream", 2, 2, {0x01, 0x02, 0x03, 0x04}, {1, 2, 3, 4}, X256Status::Ok},
      {"data ending exactly with the picture", 4, 1, {0x09, 0x09, 0x03, 0x01}, {9, 9, 9, 1}, X256Status::Ok},
      {"one pixel more than the data", 5, 1, {0x09, 0x09, 0x03, 0x01}, {9, 9, 9, 0, 0}, X256Status::Broken},
      {"a run whose count is missing", 3, 1, {0x09, 0x09}, {0, 0, 0}, X256Status::Broken},
      {"no pixel data at all", 1, 1, {}, {0}, X256Status::Broken},
  };
  for (const Case& c : kCases) {
    X256Decoded d = Decode(OneColour(c.width, c.height, 1, c.rows));
    EXPECT_EQ(d.status, c.status) << c.what;
    // Checked for broken data too: what was decoded before the break is kept, and the rest stays
    // 0.
    EXPECT_EQ(d.picture.pixels, c.pixels) << c.what;
  }
}

TEST(X256, RawRowsAreWidthBytesWithoutPadding) {
  X256Decoded d = Decode(OneColour(3, 2, 0, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(d.status, X256Status::Ok);
  EXPECT_EQ(d.picture.pixels, (Bytes{1, 2, 3, 4, 5, 6}));
  X256Decoded short_row = Decode(OneColour(3, 2, 0, {1, 2, 3, 4}));
  EXPECT_EQ(short_row.status, X256Status::Broken);
  // Six pixels are due and four bytes are there, so pixels_read marks where the valid part ends.
  EXPECT_EQ(short_row.picture.pixels_read, 4u);
  Surface s = ToSurface(short_row.picture);
  EXPECT_EQ(s.row(1)[0], 0u) << "a pixel not read is black, whatever its colour";
}

TEST(X256, PaletteFormsAndPackingValues) {
  // 256 entries of three bytes. The palette forms tried here have no colour count; the table
  // follows the header directly.
  Bytes table256(768, 0);
  table256[3] = 0x11;  // colour 1: red 0x11
  Bytes with_pixels = table256;
  with_pixels.push_back(1);
  for (int16_t form : {0, 1, -3}) {
    X256Decoded d = Decode(File(1, 1, form, 0, with_pixels));
    EXPECT_EQ(d.status, X256Status::Ok) << form;
    EXPECT_EQ(d.picture.colours, 256);
    EXPECT_EQ(d.picture.table[1], 0x110000u);
  }
  // Form 2 states its count, 16, before the table. Each table byte equals its own position, so
  // colour 2 is made of bytes 6, 7 and 8.
  Bytes sixteen = {16, 0};
  for (int i = 0; i < 48; ++i) sixteen.push_back(static_cast<uint8_t>(i));
  sixteen.push_back(2);  // the pixel follows 14 + 48 bytes in
  X256Decoded d = Decode(File(1, 1, 2, 0, sixteen));
  EXPECT_EQ(d.picture.colours, 16);
  EXPECT_EQ(d.picture.pixels[0], 2);
  EXPECT_EQ(ToSurface(d.picture).pixels[0], 0x060708u) << "colour 2 is red 6, green 7, blue 8";
  EXPECT_EQ(Decode(OneColour(2, 1, -1, {0x03, 0x03, 0x02})).picture.pixels, (Bytes{3, 3})) << "packing -1 packs too";
}

TEST(X256, HeadersAreRejected) {
  struct Case {
    const char* what;
    Bytes file;
  };
  Bytes wrong_marker = OneColour(1, 1, 0, {0});
  wrong_marker[3] = '7';
  Bytes big = OneColour(1284, 507, 0, {});  // 1284 x 507 padded is 650,988 bytes
  // Each file breaks one rule. The count bytes 1, 1 are 1 + 256 = 257; a count of 2 needs six
  // table bytes but gets three; and 11 bytes are one short of the fixed header.
  const Case kCases[] = {
      {"the marker X257", wrong_marker},
      {"palette form 3", File(1, 1, 3, 0, {})},
      {"packing 2", File(1, 1, 0, 2, {})},
      {"width 0", OneColour(0, 1, 0, {})},
      {"height -1", OneColour(1, -1, 0, {})},
      {"colour count 0", File(1, 1, 2, 0, {0, 0, 0})},
      {"colour count 257", File(1, 1, 2, 0, {1, 1})},
      {"a short colour table", File(1, 1, 2, 0, {2, 0, 1, 2, 3})},
      {"a header of 11 bytes", Bytes{'X', '2', '5', '6', 1, 0, 1, 0, 2, 0, 0}},
      {"no colour count", File(1, 1, 2, 0, {1})},
      {"too big", big},
  };
  for (const Case& c : kCases) EXPECT_EQ(Decode(c.file).status, X256Status::HeaderRejected) << c.what;
  // No pixel data follows, so Broken rather than HeaderRejected shows that the size itself,
  // 614,400 bytes, was accepted.
  EXPECT_EQ(Decode(OneColour(1280, 480, 1, {})).status, X256Status::Broken) << "1280 x 480 is within the limit";
  EXPECT_EQ(Decode(OneColour(640, 480, 1, {})).status, X256Status::Broken);
}

TEST(X256, TheEncoderRoundTripsPackedAndRaw) {
  struct Case {
    int width, height;
    Bytes pixels;
  };
  // 599 equal pixels are more than a one-byte length can hold, so the encoder must split them into
  // several runs. The different last pixel shows whether the lengths add up.
  Bytes long_run(600, 7);
  long_run[599] = 8;
  // Equal pixels also meet across row ends: the fives in the 3 x 2 picture and all the nines in
  // the 1 x 3 one. The encoder must not join them, because a run ends with its row.
  const Case kCases[] = {
      {5, 1, {1, 1, 1, 1, 1}}, {6, 1, {1, 2, 2, 3, 3, 3}}, {3, 2, {4, 4, 5, 5, 5, 4}},
      {600, 1, long_run},      {1, 3, {9, 9, 9}},
  };
  Bytes palette = {0,  0,  0,  255, 255, 255, 1,  2,  3,  4,  5,  6,  7,  8,  9,
                   10, 11, 12, 13,  14,  15,  16, 17, 18, 19, 20, 21, 22, 23, 24};
  for (const Case& c : kCases) {
    for (bool packed : {true, false}) {
      Bytes file = EncodeX256(c.width, c.height, palette, c.pixels, packed);
      X256Decoded d = Decode(file);
      EXPECT_EQ(d.status, X256Status::Ok);
      EXPECT_EQ(d.picture.pixels, c.pixels) << c.width << " packed " << packed;
      // The palette has 30 bytes, which is ten colours.
      EXPECT_EQ(d.picture.colours, 10);
    }
  }
}

// Every cut of a small packed picture, and every single-bit flip of its
// header, loads or is refused: never a read or write out of bounds (the
// sanitizer build checks that part).
TEST(X256, EveryTruncationAndHeaderBitFlipIsSafe) {
  // 17 bytes up to the pixels, then 13 of packed data: a run with a plain pixel after it, a run
  // inside a row, and a last run whose length 9 is cut to the five pixels left. That length is the
  // final byte, so even the shortest cut breaks the picture.
  Bytes good = OneColour(6, 3, 1, {0x41, 0x41, 0x05, 0x07, 1, 2, 2, 4, 5, 6, 0x30, 0x30, 0x09});
  ASSERT_EQ(Decode(good).status, X256Status::Ok);
  // Starts with no bytes at all, where data() may be null, and stops one byte short of the whole
  // file.
  for (size_t n = 0; n < good.size(); ++n) {
    Bytes cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(n));
    X256Decoded d = DecodeX256(cut.data(), cut.size());
    EXPECT_NE(d.status, X256Status::Ok) << n << " bytes";
    if (d.status == X256Status::Broken) {
      // A broken picture still has its full 6 x 3 pixels, so callers can index it by its width and
      // height.
      EXPECT_EQ(d.picture.pixels.size(), 18u);
    }
  }
  // The 17 bytes are the 12 of the header, the colour count and the one colour.
  for (size_t bit = 0; bit < 8 * 17; ++bit) {
    Bytes flipped = good;
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    X256Decoded d = Decode(flipped);
    // A flipped bit can change the width, height or packing and still pass the header checks. The
    // sizes must then agree with the new values, not with those of the good file.
    if (d.status != X256Status::HeaderRejected) {
      EXPECT_EQ(d.picture.pixels.size(), static_cast<size_t>(d.picture.width) * static_cast<size_t>(d.picture.height));
      EXPECT_LE(d.picture.pixels_read, d.picture.pixels.size());
      Surface s = ToSurface(d.picture);
      EXPECT_EQ(s.pixels.size(), d.picture.pixels.size());
    }
  }
}

// Loaded to XRGB, every pixel is its colour table entry, whatever the
// length of the span it comes in: short, about one block of 64 or 1024
// pixels, many blocks, cut short by the file's end; raw and packed, with
// every one of 256 colours and with fewer (the others black).
TEST(X256, LoadedPixelsAreTheirTableEntriesAtEverySpanLength) {
  struct Case {
    int width, height;
    size_t cut;  // bytes taken off the file's end
    int colours;
  };
  // The widths sit just below, at and just above 64 and 1024. The cuts end the file within the
  // pixel data, and the cases with 17 and 3 colours have pixel values beyond their table.
  const Case kCases[] = {
      {1, 1, 0, 256},     {63, 1, 0, 256},       {64, 1, 0, 256},   {65, 1, 0, 256},
      {127, 3, 0, 256},   {1023, 1, 0, 256},     {1024, 1, 0, 256}, {1025, 2, 0, 256},
      {640, 480, 0, 256}, {640, 480, 1001, 256}, {640, 2, 0, 17},   {200, 7, 333, 3},
  };
  for (const Case& c : kCases) {
    size_t n = static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
    Bytes pixels(n), palette(3 * static_cast<size_t>(c.colours));
    // A fixed seed gives the same pixels on each run, so a reported position can be found again.
    // The unsigned arithmetic wraps by definition.
    uint32_t seed = 7;
    for (size_t i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      pixels[i] = static_cast<uint8_t>(seed >> 16);  // mostly literals: neighbours rarely equal
    }
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 37 + 11);
    for (bool packed : {false, true}) {
      Bytes file = EncodeX256(c.width, c.height, palette, pixels, packed);
      // Leaves at least one byte, however small the encoded file is.
      file.resize(file.size() - std::min(c.cut, file.size() - 1));
      X256Decoded d = Decode(file);
      ASSERT_NE(d.status, X256Status::HeaderRejected);
      // Decode, with its indices and table, serves as the reference for the direct load to XRGB.
      X256Loaded l = LoadX256(file.data(), file.size());
      ASSERT_EQ(l.status, d.status);
      // Must stop the test on failure, because the loop below reads n pixels from the surface.
      ASSERT_EQ(l.surface.pixels.size(), n);
      size_t wrong = 0, first_wrong = n;
      for (size_t i = 0; i < n; ++i) {
        // Pixels past pixels_read are expected black, not the colour of index 0.
        uint32_t want = i < d.picture.pixels_read ? d.picture.table[d.picture.pixels[i]] : 0;
        // The increment runs only on a mismatch, so first_wrong keeps the first position while the
        // loop goes on counting.
        if (l.surface.pixels[i] != want && wrong++ == 0) first_wrong = i;
      }
      EXPECT_EQ(wrong, 0u) << c.width << "x" << c.height << " cut " << c.cut << (packed ? " packed" : " raw")
                           << ": first at pixel " << first_wrong;
    }
  }
}

}  // namespace
}  // namespace quillo
