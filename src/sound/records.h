#pragma once
// The music records.

#include <cstddef>
#include <cstdint>

namespace quillo {

constexpr size_t kMusicNameSize = 40;

struct SoundState {
  char MusicName[kMusicNameSize] = {};
  int32_t MusicOpen = 0;
};

}  // namespace quillo
