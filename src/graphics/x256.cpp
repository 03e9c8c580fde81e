#include "graphics/x256.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace quillo {
namespace {

int16_t S16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The pixel data as one byte stream.
class Stream {
 public:
  Stream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Next(uint8_t& b) {
    if (pos_ >= size_) return false;
    b = data_[pos_++];
    return true;
  }
  bool Peek(uint8_t& b) const {
    if (pos_ >= size_) return false;
    b = data_[pos_];
    return true;
  }
  bool empty() const { return size_ == 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Where decoded pixels go: 8-bit indices, or XRGB through the colour table.
struct IndexSink {
  uint8_t* out;
  void Put(size_t at, uint8_t b) { out[at] = b; }
  void Fill(size_t at, size_t n, uint8_t b) { std::memset(out + at, b, n); }
  void Copy(size_t at, const uint8_t* from, size_t n) { std::memcpy(out + at, from, n); }
};

struct ColourSink {
  uint32_t* out;
  const uint32_t* table;
  void Put(size_t at, uint8_t b) { out[at] = table[b]; }
  void Fill(size_t at, size_t n, uint8_t b) { std::fill_n(out + at, n, table[b]); }
  void Copy(size_t at, const uint8_t* from, size_t n) {
    for (size_t i = 0; i < n; ++i) out[at + i] = table[from[i]];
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

// One packed row of n pixels from `at`; false when the stream ran dry first.
template <typename Sink>
bool UnpackRow(Stream& in, Sink& sink, size_t at, int n, size_t& written) {
  int left = n;
  while (left > 1) {
    uint8_t b, next;
    if (!in.Next(b) || !in.Peek(next)) return false;
    if (next != b) {
      sink.Put(at + static_cast<size_t>(n - left), b);
      --left;
      ++written;
      continue;
    }
    uint8_t count;
    in.Next(next);
    if (!in.Next(count)) return false;
    // A run longer than what remains of the row ends the row.
    int c = count < left ? count : left;
    sink.Fill(at + static_cast<size_t>(n - left), static_cast<size_t>(c), b);
    left -= c;
    written += static_cast<size_t>(c);
  }
  if (left == 1) {
    uint8_t b;
    if (!in.Next(b)) return false;  // the last pixel is always a plain byte
    sink.Put(at + static_cast<size_t>(n - 1), b);
    ++written;
  }
  return true;
}

// The rows into the sink; the status, and how many pixels were read.
template <typename Sink>
X256Status DecodeRows(const uint8_t* data, size_t size, const Header& h, Sink& sink, size_t& written) {
  const uint8_t* rows = data + h.rows_at;
  size_t rows_size = size - h.rows_at;
  auto width = static_cast<size_t>(h.width);
  if (!h.packed) {
    for (int y = 0; y < h.height; ++y) {
      size_t offset = static_cast<size_t>(y) * width;
      size_t have = rows_size > offset ? rows_size - offset : 0;
      size_t take = have < width ? have : width;
      sink.Copy(offset, rows + offset, take);
      written += take;
      if (take < width) return X256Status::Broken;
    }
    return X256Status::Ok;
  }
  Stream in(rows, rows_size);
  if (in.empty()) return X256Status::Broken;
  for (int y = 0; y < h.height; ++y) {
    if (!UnpackRow(in, sink, static_cast<size_t>(y) * width, h.width, written)) return X256Status::Broken;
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
  result.surface = Surface(h->width, h->height);  // black where nothing is read
  ColourSink sink{result.surface.pixels.data(), table.data()};
  size_t written = 0;
  result.status = DecodeRows(data, size, *h, sink, written);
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
