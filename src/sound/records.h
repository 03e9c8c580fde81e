#pragma once
// The music records.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillo {

constexpr size_t kMusicNameSize = 40;

struct SoundState {
  char MusicName[kMusicNameSize] = {};
  int32_t MusicOpen = 0;
  int64_t LastVoiceSize = 0;  // the size of the last voice file examined, in bytes
  std::string LastVoice;      // the last voice that played, as the wave service was given it
  uint32_t VoiceCount = 0;    // voices played since the start
  int32_t NotifyToSkip = 0;   // 1: the notification of a piece that going back closed is still to come
};

}  // namespace quillo
