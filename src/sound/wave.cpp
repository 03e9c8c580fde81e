#include "sound/wave.h"

#include <string>

#include "core/bytes.h"

namespace quillo {

void StopWaveSound(Engine& e) { e.platform.StopWave(); }

bool StopPageVoice(Engine& e) {
  if (e.core.AutoDelay == 0 || e.core.ScenarioNo == 1) return false;
  StopWaveSound(e);
  return true;
}

void Wave(Engine& e, const ScanResult& a) {
  if (e.settings.SoundOn != 1) return;
  std::string name(a.Word(0));
  std::string path = name;
  bool voice = name.find(".SAY") != std::string::npos;
  if (voice) {
    path = std::string(FieldText(e.settings.VoiceDir)) + name;
    // A voice file that cannot be examined keeps the length of the last one.
    if (std::optional<uint64_t> size = e.platform.FileSize(path)) e.sound.LastVoiceSize = static_cast<int64_t>(*size);
    e.core.AutoDelay = VoiceMillis(e.sound.LastVoiceSize);
  }
  bool played = e.platform.PlayWave(path, voice ? snd::kAsync | snd::kVoice : snd::kAsync);
  // The text history keeps the voice with the page that follows it.
  if (played && voice) {
    e.sound.LastVoice = path;
    ++e.sound.VoiceCount;
  }
}

void WaveOnly(Engine& e, const ScanResult& a) {
  if (e.settings.SoundOn == 1) e.platform.PlayWave(a.Word(0), snd::kSync);
}

void ContSound(Engine& e, const ScanResult&) { e.settings.SoundOn = 1; }
void PauseSound(Engine& e, const ScanResult&) { e.settings.SoundOn = 0; }

}  // namespace quillo
