/*
 * Clears the music name, silences sound at shut-down and puts sound back as it stood at an earlier
 * wait. Restoring first compares the saved open flag and name with the current ones, so that an
 * unchanged piece is neither closed nor opened.
 */
#include "sound/start_stop.h"

#include "core/bytes.h"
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

void RestoreSoundRecords(Engine& e, const SoundState& then) {
  std::string_view name = FieldText(then.MusicName);
  bool same = then.MusicOpen == e.sound.MusicOpen && name == FieldText(e.sound.MusicName);
  if (!same) {
    // The piece closed here notifies its end: that must not start the new one again.
    if (e.sound.MusicOpen == 1 && e.settings.MusicOn == 1) e.sound.NotifyToSkip = 1;
    if (e.sound.MusicOpen == 1) CloseMusic(e);
    if (then.MusicOpen == 1) OpenMusic(e, name);
  }
  // Written after the close and open above, because CloseMusic forgets the name.
  CopyField(e.sound.MusicName, name);
  e.sound.MusicOpen = then.MusicOpen;
  e.sound.LastVoiceSize = then.LastVoiceSize;
  e.sound.LastVoice = then.LastVoice;
  e.sound.VoiceCount = then.VoiceCount;
}

}  // namespace quillo
