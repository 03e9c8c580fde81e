#include "sound/start_stop.h"

#include "sound/music.h"
#include "sound/wave.h"

namespace quillo {

void ForgetMusicName(Engine& e) {
  for (char& c : e.sound.MusicName) c = '\0';
}

void ShutdownSound(Engine& e) {
  if (e.settings.SoundOn == 1) StopWaveSound(e);
  if (e.sound.MusicOpen) CloseMusic(e);
}

}  // namespace quillo
