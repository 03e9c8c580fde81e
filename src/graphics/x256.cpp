#include "graphics/x256.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <optional>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quillo {
namespace {

int16_t S16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Where decoded pixels go, in order: spans of pixels read as they are
// (literals) and runs of one pixel. Rows are decoded left to right and top
// to bottom, so a sink only ever appends.

// 8-bit indices into a buffer of the picture's size.
struct IndexSink {
  uint8_t* out;
  void Literal(const uint8_t* from, size_t n) {
    std::memcpy(out, from, n);
    out += n;
  }
  void Run(uint8_t b, size_t n) {
    std::memset(out, b, n);
    out += n;
  }
};

// The picture's colour table, and its blue, green and red bytes as three
// planes of 256 for the wide lookup; made once for each picture.
struct Colours {
  const uint32_t* table;
  alignas(64) uint8_t planes[3][256];
  explicit Colours(const uint32_t* t) : table(t) {
    for (size_t i = 0; i < 256; ++i) {
      planes[0][i] = static_cast<uint8_t>(t[i]);
      planes[1][i] = static_cast<uint8_t>(t[i] >> 8);
      planes[2][i] = static_cast<uint8_t>(t[i] >> 16);
    }
  }
};

// Pixels looked up in the colour table, `n` of them from `from` to `to`.
using LookUpFn = void (*)(const uint8_t* from, size_t n, const Colours& colours, uint32_t* to);

void LookUpPlain(const uint8_t* from, size_t n, const Colours& colours, uint32_t* to) {
  for (size_t i = 0; i < n; ++i) to[i] = colours.table[from[i]];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLO_X256_BYTE_PERMUTES 1
// Byte 16 * lane + 4 * k + j of 64 takes pixel 16 * k + 4 * lane + j: the
// order the interleaving within 128-bit lanes below undoes.
struct LaneOrder {
  alignas(64) uint8_t at[64];
  constexpr LaneOrder() : at() {
    for (int lane = 0; lane < 4; ++lane)
      for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j) at[16 * lane + 4 * k + j] = static_cast<uint8_t>(16 * k + 4 * lane + j);
  }
};
constexpr LaneOrder kLaneOrder;

// With the byte permutes of AVX-512 VBMI the table stays in registers: each
// plane in four, looked up for 64 pixels at a time by two two-register
// permutes and a blend on the index's top bit, then interleaved into XRGB
// (X is always 0, BuildTable never sets it).
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void LookUpPermutes(const uint8_t* from, size_t n,
                                                                           const Colours& colours, uint32_t* to) {
  __m512i t[3][4];
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 4; ++q) t[p][q] = _mm512_load_si512(colours.planes[p] + 64 * q);
  const __m512i reorder = _mm512_load_si512(kLaneOrder.at), zero = _mm512_setzero_si512();
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    __m512i idx = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, reorder, _mm512_loadu_si512(from + i));
    __mmask64 high = _mm512_movepi8_mask(idx);
    __m512i plane[3];
    for (int p = 0; p < 3; ++p)
      plane[p] = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(t[p][0], idx, t[p][1]),
                                        _mm512_permutex2var_epi8(t[p][2], idx, t[p][3]));
    __m512i bg_lo = _mm512_unpacklo_epi8(plane[0], plane[1]), bg_hi = _mm512_unpackhi_epi8(plane[0], plane[1]);
    __m512i r_lo = _mm512_unpacklo_epi8(plane[2], zero), r_hi = _mm512_unpackhi_epi8(plane[2], zero);
    _mm512_storeu_si512(to + i, _mm512_unpacklo_epi16(bg_lo, r_lo));
    _mm512_storeu_si512(to + i + 16, _mm512_unpackhi_epi16(bg_lo, r_lo));
    _mm512_storeu_si512(to + i + 32, _mm512_unpacklo_epi16(bg_hi, r_hi));
    _mm512_storeu_si512(to + i + 48, _mm512_unpackhi_epi16(bg_hi, r_hi));
  }
  LookUpPlain(from + i, n - i, colours, to + i);
}
#endif

// The fastest form this processor has, chosen once.
LookUpFn ChooseLookUp() {
#ifdef QUILLO_X256_BYTE_PERMUTES
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
    return LookUpPermutes;
#endif
  return LookUpPlain;
}
const LookUpFn kLookUp = ChooseLookUp();

// XRGB through the picture's colour table, appended to a vector whose
// capacity holds the whole picture: every pixel is written once, and only
// pixels a broken file never reached are filled with black afterwards.
struct ColourSink {
  std::vector<uint32_t>& out;
  const uint32_t* table;
  const Colours& colours;
  // Looks bytes up in the table as they are copied.
  struct Through {
    using iterator_category = std::forward_iterator_tag;
    using value_type = uint32_t;
    using difference_type = ptrdiff_t;
    using pointer = const uint32_t*;
    using reference = uint32_t;
    const uint8_t* at;
    const uint32_t* table;
    uint32_t operator*() const { return table[*at]; }
    Through& operator++() {
      ++at;
      return *this;
    }
    Through operator++(int) {
      Through old = *this;
      ++at;
      return old;
    }
    difference_type operator-(const Through& o) const { return at - o.at; }
    bool operator==(const Through& o) const { return at == o.at; }
    bool operator!=(const Through& o) const { return at != o.at; }
  };
  // Spans of 64 pixels and more (raw rows are one span of the whole
  // picture) are looked up a block at a time into a buffer that stays in
  // the cache, and appended from it; shorter ones straight through the table.
  static constexpr size_t kBlock = 1024, kLongSpan = 64;
  void Literal(const uint8_t* from, size_t n) {
    if (n < kLongSpan || kLookUp == LookUpPlain) {
      // Within the reserved capacity: no allocation, and each pixel is
      // written once, straight from its table entry.
      out.insert(out.end(), Through{from, table}, Through{from + n, table});
      return;
    }
    alignas(64) uint32_t block[kBlock];
    for (size_t done = 0; done < n; done += kBlock) {
      size_t k = std::min(kBlock, n - done);
      kLookUp(from + done, k, colours, block);
      out.insert(out.end(), block, block + k);
    }
  }
  // A run of 32 pixels and more is appended 32 at a time from a buffer of
  // that fixed size, which the compiler fills with vector stores.
  static constexpr size_t kRunChunk = 32;
  void Run(uint8_t b, size_t n) {
    uint32_t colour = table[b];
    if (n >= kRunChunk) {
      uint32_t chunk[kRunChunk];
      for (uint32_t& c : chunk) c = colour;
      for (; n >= kRunChunk; n -= kRunChunk) out.insert(out.end(), chunk, chunk + kRunChunk);
    }
    out.insert(out.end(), n, colour);
  }
};

struct Header {
  int width = 0, height = 0, colours = 0;
  bool packed = false;
  size_t table_at = 0, rows_at = 0;
};

// The header, or nothing when the file is rejected.
std::optional<Header> ReadHeader(const uint8_t* data, size_t size) {
  if (size < 12 || std::memcmp(data, "X256", 4) != 0) return std::nullopt;
  Header h;
  h.width = S16(data + 4);
  h.height = S16(data + 6);
  int form = S16(data + 8), packing = S16(data + 10);
  if (form > 2 || packing > 1 || h.width <= 0 || h.height <= 0) return std::nullopt;
  size_t padded = static_cast<size_t>((h.width + 3) & ~3) * static_cast<size_t>(h.height);
  if (padded > kMaxPaddedPictureBytes) return std::nullopt;
  h.table_at = 12;
  h.colours = 256;
  if (form == 2) {
    if (size < 14) return std::nullopt;
    h.colours = U16(data + 12);
    h.table_at = 14;
    if (h.colours == 0 || h.colours > 256) return std::nullopt;
  }
  size_t table_bytes = static_cast<size_t>(h.colours) * 3;
  if (size - h.table_at < table_bytes) return std::nullopt;
  h.rows_at = h.table_at + table_bytes;
  h.packed = packing != 0;
  return h;
}

void BuildTable(const uint8_t* data, const Header& h, std::array<uint32_t, 256>& table) {
  table.fill(0);
  for (int i = 0; i < h.colours; ++i) {
    const uint8_t* c = data + h.table_at + 3 * static_cast<size_t>(i);
    table[static_cast<size_t>(i)] = (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
  }
}

// How many bytes from `p` (1 to `limit`) are literal pixels: p[k] differs
// from p[k + 1] for each of them (p[0] is known to). Eight neighbours are
// compared at a time.
size_t LiteralSpan(const uint8_t* p, size_t limit) {
  size_t k = 1;
  while (k + 8 <= limit) {
    uint64_t a, b;
    std::memcpy(&a, p + k, 8);
    std::memcpy(&b, p + k + 1, 8);
    uint64_t x = a ^ b;  // a zero byte where a pixel equals the next
    uint64_t zero = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
    if (zero) return k + static_cast<size_t>(__builtin_ctzll(zero) >> 3);
    k += 8;
  }
  while (k < limit && p[k] != p[k + 1]) ++k;
  return k;
}

// One packed row of n pixels, read from *pos; false when the data ran out
// first. The rule: a byte followed by a different one is one pixel; a byte
// followed by itself and a count is a run of that many (a run longer than
// what remains of the row ends the row, a count of 0 adds nothing); the
// row's last pixel is always a plain byte. Literal pixels are found and
// written as whole spans, runs as fills.
template <typename Sink>
bool UnpackRow(const uint8_t* data, size_t size, size_t& pos, Sink& sink, size_t n, size_t& written) {
  size_t p = pos, left = n;
  bool ok = true;
  while (left > 1) {
    if (p + 1 >= size) {  // a byte without the one after it, or none at all
      ok = false;
      break;
    }
    if (data[p] != data[p + 1]) {
      // The literals up to the next pair, the row's last pixel, or the end
      // of the data (each needs the byte after it to be told from a run).
      size_t limit = std::min(left - 1, size - p - 1);
      size_t k = LiteralSpan(data + p, limit);
      sink.Literal(data + p, k);
      p += k;
      left -= k;
      written += k;
      continue;
    }
    if (p + 2 >= size) {  // the count is missing
      ok = false;
      break;
    }
    size_t c = std::min<size_t>(data[p + 2], left);
    p += 3;
    sink.Run(data[p - 3], c);
    left -= c;
    written += c;
  }
  if (ok && left == 1) {
    if (p >= size) {
      ok = false;
    } else {
      sink.Literal(data + p, 1);
      ++p;
      ++written;
    }
  }
  pos = p;
  return ok;
}

// The rows into the sink; the status, and how many pixels were read.
template <typename Sink>
X256Status DecodeRows(const uint8_t* data, size_t size, const Header& h, Sink& sink, size_t& written) {
  const uint8_t* rows = data + h.rows_at;
  size_t rows_size = size - h.rows_at;
  auto width = static_cast<size_t>(h.width);
  auto height = static_cast<size_t>(h.height);
  if (!h.packed) {
    // Raw rows are contiguous: the whole picture, or as much as the file has.
    size_t total = width * height;
    size_t take = std::min(total, rows_size);
    sink.Literal(rows, take);
    written += take;
    return take < total ? X256Status::Broken : X256Status::Ok;
  }
  if (rows_size == 0) return X256Status::Broken;
  size_t pos = 0;
  for (size_t y = 0; y < height; ++y) {
    if (!UnpackRow(rows, rows_size, pos, sink, width, written)) return X256Status::Broken;
  }
  return X256Status::Ok;
}

}  // namespace

X256Decoded DecodeX256(const uint8_t* data, size_t size) {
  X256Decoded result;
  std::optional<Header> h = ReadHeader(data, size);
  if (!h) return result;
  X256Picture& pic = result.picture;
  pic.width = h->width;
  pic.height = h->height;
  pic.colours = h->colours;
  pic.packed = h->packed;
  pic.palette.assign(data + h->table_at, data + h->rows_at);
  BuildTable(data, *h, pic.table);
  pic.pixels.assign(static_cast<size_t>(h->width) * static_cast<size_t>(h->height), 0);
  IndexSink sink{pic.pixels.data()};
  result.status = DecodeRows(data, size, *h, sink, pic.pixels_read);
  return result;
}

X256Loaded LoadX256(const uint8_t* data, size_t size) {
  X256Loaded result;
  std::optional<Header> h = ReadHeader(data, size);
  if (!h) return result;
  std::array<uint32_t, 256> table;
  BuildTable(data, *h, table);
  result.palette.assign(data + h->table_at, data + h->rows_at);
  Surface& s = result.surface;
  s.width = h->width;
  s.height = h->height;
  size_t total = static_cast<size_t>(h->width) * static_cast<size_t>(h->height);
  s.pixels.reserve(total);
  Colours colours(table.data());
  ColourSink sink{s.pixels, table.data(), colours};
  size_t written = 0;
  result.status = DecodeRows(data, size, *h, sink, written);
  s.pixels.resize(total, 0);  // black where nothing was read
  return result;
}

Surface ToSurface(const X256Picture& pic) {
  Surface s(pic.width, pic.height);
  size_t n = pic.pixels.size();
  for (size_t i = 0; i < n && i < pic.pixels_read; ++i) s.pixels[i] = pic.table[pic.pixels[i]];
  return s;
}

std::vector<uint8_t> EncodeX256(int width, int height, const std::vector<uint8_t>& palette,
                                const std::vector<uint8_t>& pixels, bool packed) {
  std::vector<uint8_t> out = {'X', '2', '5', '6'};
  auto put16 = [&out](int v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  put16(width);
  put16(height);
  put16(2);
  put16(packed ? 1 : 0);
  put16(static_cast<int>(palette.size() / 3));
  out.insert(out.end(), palette.begin(), palette.end());
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (!packed) {
      out.insert(out.end(), row, row + width);
      continue;
    }
    int x = 0;
    while (x < width) {
      int run = 1;
      while (x + run < width && row[x + run] == row[x] && run < 255) ++run;
      if (run >= 2) {
        // b b n: n copies. The row's last pixel may end a run.
        out.insert(out.end(), {row[x], row[x], static_cast<uint8_t>(run)});
      } else {
        out.push_back(row[x]);  // the next pixel differs, so it reads as one pixel
      }
      x += run;
    }
  }
  return out;
}

}  // namespace quillo
