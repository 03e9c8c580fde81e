#pragma once
// Voices and effects: wave files, one at a time.

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

// Stops the wave sound that is playing, if any.
void StopWaveSound(Engine& e);
// A page that goes silences its voice (a page with AutoDelay), except in the
// second scenario, whose voices play on. True when it stopped the sound.
bool StopPageVoice(Engine& e);

// "Wave( %s )": a voice (a name with ".SAY", from VoiceDir, its length into
// AutoDelay) or an effect, played on while the script goes on.
void Wave(Engine& e, const ScanResult& a);
// "WaveOnly( %s )": plays a sound and holds the whole program until its end.
void WaveOnly(Engine& e, const ScanResult& a);
void ContSound(Engine& e, const ScanResult& a);
void PauseSound(Engine& e, const ScanResult& a);

// The voice's length in ms from its file size: size x 4 / 177.
constexpr int32_t VoiceMillis(int64_t bytes) { return static_cast<int32_t>(bytes * 4 / 177); }

}  // namespace quillo
