/*
 * Walks the chunks of a RIFF file until the first data chunk and returns the format read before
 * it. A data chunk with no format ahead of it, or with one that Decodable refuses, yields nothing;
 * other chunks are skipped.
 */
#include "platform/wave_file.h"

#include <cstring>

namespace quillo {
namespace {

// The top byte is widened to unsigned first, since shifting 0x80 or more by 24 would not fit a
// signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool Decodable(const WaveFormat& f) {
  if (f.channels == 0 || f.channels > 8 || f.rate == 0) return false;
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

}  // namespace

uint64_t WaveMillis(const WaveFormat& f) {
  // Compressed formats give their bits per sample too, close enough.
  uint64_t bytes_per_second = uint64_t{f.rate} * f.channels * f.bits / 8;
  // At 44100 Hz, 2 channels and 16 bits a second takes 176400 bytes, so 441000 bytes give 2500 ms.
  // A format with zero bytes per second gives 0 instead of dividing by it.
  return bytes_per_second ? uint64_t{f.data_bytes} * 1000 / bytes_per_second : 0;
}

std::optional<WaveFormat> ReadWaveFormat(const uint8_t* bytes, size_t size) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return std::nullopt;
  WaveFormat f;
  bool have_format = false;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint8_t* chunk = bytes + at;
    uint32_t length = U32(chunk + 4);
    size_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || body + 16 > size) return std::nullopt;
      f.format = U16(bytes + body);
      f.channels = U16(bytes + body + 2);
      f.rate = U32(bytes + body + 4);
      f.bits = U16(bytes + body + 14);
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format || !Decodable(f)) return std::nullopt;
      // A data chunk cut short by the end of the file still plays what it holds.
      f.data_bytes = static_cast<uint32_t>(size - body < length ? size - body : length);
      return f;
    }
    // Chunks are padded to even length: a length of 5 moves on by 6. The sum is 64-bit, so a huge
    // length cannot wrap round to an earlier offset.
    uint64_t next = static_cast<uint64_t>(body) + length + (length & 1);
    if (next > size) break;
    at = static_cast<size_t>(next);
  }
  return std::nullopt;
}

}  // namespace quillo
