#pragma once
// Sound at start-up and shut-down.

#include "core/engine.h"

namespace quillo {

// No music is named yet.
void ForgetMusicName(Engine& e);
// Stops the wave sound (with sounds on) and closes the music.
void ShutdownSound(Engine& e);

// Going back to an earlier wait: the music of then plays (the same piece
// plays on; another is opened in its place, or it stops), and the voice
// records are as they were then.
void RestoreSoundRecords(Engine& e, const SoundState& then);

}  // namespace quillo
