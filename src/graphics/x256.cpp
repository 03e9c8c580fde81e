#include "graphics/x256.h"

#include <cstring>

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

// One packed row of n pixels into `out`; false when the stream ran dry first.
bool UnpackRow(Stream& in, uint8_t* out, int n, size_t& written) {
  int left = n;
  while (left > 1) {
    uint8_t b, next;
    if (!in.Next(b) || !in.Peek(next)) return false;
    if (next != b) {
      out[n - left] = b;
      --left;
      ++written;
      continue;
    }
    uint8_t count;
    in.Next(next);
    if (!in.Next(count)) return false;
    // A run longer than what remains of the row ends the row.
    int c = count < left ? count : left;
    std::memset(out + (n - left), b, static_cast<size_t>(c));
    left -= c;
    written += static_cast<size_t>(c);
  }
  if (left == 1) {
    uint8_t b;
    if (!in.Next(b)) return false;  // the last pixel is always a plain byte
    out[n - 1] = b;
    ++written;
  }
  return true;
}

}  // namespace

X256Decoded DecodeX256(const uint8_t* data, size_t size) {
  X256Decoded result;
  X256Picture& pic = result.picture;
  if (size < 12 || std::memcmp(data, "X256", 4) != 0) return result;
  int width = S16(data + 4), height = S16(data + 6);
  int form = S16(data + 8), packing = S16(data + 10);
  if (form > 2 || packing > 1 || width <= 0 || height <= 0) return result;
  size_t padded = static_cast<size_t>((width + 3) & ~3) * static_cast<size_t>(height);
  if (padded > kMaxPaddedPictureBytes) return result;
  size_t at = 12;
  int count = 256;
  if (form == 2) {
    if (size < 14) return result;
    count = U16(data + 12);
    at = 14;
    if (count == 0 || count > 256) return result;
  }
  size_t table_bytes = static_cast<size_t>(count) * 3;
  if (size - at < table_bytes) return result;
  pic.width = width;
  pic.height = height;
  pic.colours = count;
  pic.packed = packing != 0;
  pic.palette.assign(data + at, data + at + table_bytes);
  for (int i = 0; i < count; ++i) {
    const uint8_t* c = data + at + 3 * static_cast<size_t>(i);
    pic.table[static_cast<size_t>(i)] = (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
  }
  at += table_bytes;
  pic.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  result.status = X256Status::Ok;

  const uint8_t* rows = data + at;
  size_t rows_size = size - at;
  if (!pic.packed) {
    for (int y = 0; y < height; ++y) {
      size_t offset = static_cast<size_t>(y) * static_cast<size_t>(width);
      size_t have = rows_size > offset ? rows_size - offset : 0;
      size_t take = have < static_cast<size_t>(width) ? have : static_cast<size_t>(width);
      std::memcpy(pic.pixels.data() + offset, rows + offset, take);
      pic.pixels_read += take;
      if (take < static_cast<size_t>(width)) {
        result.status = X256Status::Broken;
        break;
      }
    }
    return result;
  }
  Stream in(rows, rows_size);
  if (in.empty()) {
    result.status = X256Status::Broken;
    return result;
  }
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pic.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (!UnpackRow(in, row, width, pic.pixels_read)) {
      result.status = X256Status::Broken;
      break;
    }
  }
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
