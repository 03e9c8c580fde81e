#pragma once
// What the wave player accepts: a RIFF WAVE file whose format the mixer can
// decode, with a data chunk.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quillo {

struct WaveFormat {
  uint16_t format = 0;  // 1 PCM, 2 MS ADPCM, 3 IEEE float, 6 A-law, 7 mu-law, 0x11 IMA ADPCM, 0xFFFE extensible
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  uint32_t data_bytes = 0;
};

// How long the wave data sounds, in milliseconds.
uint64_t WaveMillis(const WaveFormat& f);

// The format of a playable wave file, or nothing.
std::optional<WaveFormat> ReadWaveFormat(const uint8_t* bytes, size_t size);

}  // namespace quillo
