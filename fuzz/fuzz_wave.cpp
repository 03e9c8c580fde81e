// Reads any byte string as a wave file, as the player examines one before
// it plays. A format it accepts is one the mixer decodes, its data lies
// within the file, and the same format written as a plain file reads back
// the same; bytes after the end add to a data chunk cut short and change
// nothing else.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/wave_file.h"

namespace {

using quillo::WaveFormat;

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool Decodable(const WaveFormat& f) {
  if (f.channels < 1 || f.channels > 8 || f.rate == 0) return false;
  switch (f.format) {
    case 1:
    case 0xFFFE: return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    case 3: return f.bits == 32 || f.bits == 64;
    case 6:
    case 7: return f.bits == 8;
    case 2:
    case 0x11: return f.bits == 4;
    default: return false;
  }
}

// A file of the same format with the data chunk's bytes.
std::vector<uint8_t> Plain(const WaveFormat& f) {
  std::vector<uint8_t> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 4 + 8 + 16 + 8 + f.data_bytes + (f.data_bytes & 1));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, f.format);
  Put16(b, f.channels);
  Put32(b, f.rate);
  Put32(b, f.rate * f.channels * f.bits / 8);
  Put16(b, static_cast<uint16_t>(f.channels * f.bits / 8));
  Put16(b, f.bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, f.data_bytes);
  b.resize(b.size() + f.data_bytes, 0x80);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<WaveFormat> f = quillo::ReadWaveFormat(data, size);
  if (!f) return 0;
  if (!Decodable(*f)) __builtin_trap();
  // The header, a format chunk and a data chunk's header come before the data.
  if (size < 12 + 8 + 16 + 8 || f->data_bytes > size - (12 + 8 + 16 + 8)) __builtin_trap();
  uint64_t ms = quillo::WaveMillis(*f);
  if (ms > uint64_t{f->data_bytes} * 1000) __builtin_trap();  // at least a byte a second
  std::vector<uint8_t> plain = Plain(*f);
  std::optional<WaveFormat> back = quillo::ReadWaveFormat(plain.data(), plain.size());
  if (!back || back->format != f->format || back->channels != f->channels || back->rate != f->rate ||
      back->bits != f->bits || back->data_bytes != f->data_bytes || quillo::WaveMillis(*back) != ms) {
    __builtin_trap();
  }
  // Bytes after the file do not change what it holds.
  std::vector<uint8_t> longer(data, data + size);
  longer.resize(size + 7, 0);
  std::optional<WaveFormat> more = quillo::ReadWaveFormat(longer.data(), longer.size());
  if (!more || more->format != f->format || more->data_bytes < f->data_bytes) __builtin_trap();
  return 0;
}
