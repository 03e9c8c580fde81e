#pragma once
// The music records.

#include <cstddef>
#include <cstdint>

namespace quillo {

constexpr size_t kMusicNameSize = 40;

struct SoundState {
  char MusicName[kMusicNameSize] = {};
  int32_t MusicOpen = 0;
  int64_t LastVoiceSize = 0;  // the size of the last voice file examined, in bytes
};

}  // namespace quillo
