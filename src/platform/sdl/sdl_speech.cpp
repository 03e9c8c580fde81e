// Self-voicing in the window: what the engine says goes to the desktop's
// speech service as UTF-8.

#include "platform/codec.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace quillo {

void SdlPlatform::Speak(std::string_view sjis) {
  Backend::Speak(sjis);
  if (impl_->speech.Say(SjisToUtf8(sjis)) == SpeechClient::Said::kNoService) {
    TellPlayer(
        "quillo: self-voicing is off: the speech service could not be reached (is the package speech-dispatcher "
        "installed?); the game goes on silent");
  }
}

void SdlPlatform::StopSpeaking() {
  Backend::StopSpeaking();
  impl_->speech.Stop();
}

}  // namespace quillo
