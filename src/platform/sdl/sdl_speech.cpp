// Self-voicing in the window: what the engine says goes to the desktop's
// speech service as UTF-8, and so does the item of a menu or dialog of the
// window's own that the pointer or the keys reach.

#include "platform/codec.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace quillo {
namespace {

constexpr const char* kNoService =
    "quillo: self-voicing is off: the speech service could not be reached (is the package speech-dispatcher "
    "installed?); the game goes on silent";

}  // namespace

void SdlPlatform::SayUtf8(const std::string& utf8) {
  if (impl_->speech.Say(utf8) == SpeechClient::Said::kNoService) TellPlayer(kNoService);
}

void SdlPlatform::Speak(std::string_view sjis) {
  Backend::Speak(sjis);
  SayUtf8(SjisToUtf8(sjis));
}

void SdlPlatform::StopSpeaking() {
  Backend::StopSpeaking();
  impl_->speech.Stop();
}

void SdlPlatform::SetSelfVoicing(bool on) {
  Backend::SetSelfVoicing(on);
  impl_->voicing = on;
  impl_->reached.clear();
}

void SdlPlatform::SayReachedItem() {
  Impl& m = *impl_;
  std::string item = TakeReachedItem();
  if (!m.voicing) return;
  // On the save and load screen, the slot the keys or the pointer chose.
  if (m.slots_ui && item.empty()) {
    const SlotView& view = m.slots_ui->view;
    if (view.selected() >= 0 && view.selected() < static_cast<int>(view.slots().size())) {
      item = SlotSpoken(view.slots()[static_cast<size_t>(view.selected())]);
    }
  }
  if (item == m.reached) return;
  m.reached = item;
  if (item.empty()) return;
  Note("Speak", {Utf8("text", item)});
  SayUtf8(item);
}

}  // namespace quillo
