#include "sound/music.h"

#include "shell/diagnostics.h"

namespace quillo {

void CloseMusic(Engine& e) {
  NotImplemented(e, "CloseMusic");
  e.sound.MusicOpen = 0;
  for (char& c : e.sound.MusicName) c = '\0';
}

}  // namespace quillo
