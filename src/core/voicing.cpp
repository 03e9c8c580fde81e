/*
 * Turns what the screens show into speech and keeps in e.voicing what was said last. Text reaches
 * the platform through Say, which clears the focus and page marks, so SayFocus, SayPage and
 * VoicingSwitched set their own mark after calling it. PageGoesSilent later reads the page mark to
 * decide whether to stop the speech.
 */
#include "core/voicing.h"

#include <string>

#include "resources/texts.h"

namespace quillo {

bool Voicing(const Engine& e) { return e.settings.player.self_voicing; }

void Say(Engine& e, std::string_view sjis) {
  if (!Voicing(e)) return;
  std::string text(sjis);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  if (text.empty()) return;
  VoicingState& v = e.voicing;
  v.focus = -1;
  v.page = false;
  e.platform.Speak(text);
}

void SayFocus(Engine& e, int32_t item, std::string_view sjis) {
  if (!Voicing(e) || item == e.voicing.focus) return;
  // Item -1 is silent but still stored, so returning to the same item says it again.
  if (item != -1) Say(e, sjis);
  e.voicing.focus = item;
}

namespace {

// A page's lines as said, one line break between them; empty when the page
// is not read (nothing to read, or its own voice reads it).
std::string PageText(const Engine& e, const std::vector<std::string>& lines, bool has_voice) {
  std::string text;
  if (has_voice && !e.settings.player.read_voiced_pages) return text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

void SayPage(Engine& e, const std::vector<std::string>& lines, bool has_voice) {
  if (!Voicing(e)) return;
  std::string text = PageText(e, lines, has_voice);
  if (text.empty()) return;
  Say(e, text);
  e.voicing.page = true;
}

void SayMessageBox(Engine& e, std::string_view sjis, uint32_t style) {
  if (!Voicing(e)) return;
  std::string text(sjis);
  if ((style & mb::kButtonsMask) == mb::kYesNo) {
    text = text + "\n" + texts::kSayYes + "\n" + texts::kSayNo;
  } else {
    text = text + "\n" + texts::kSayOk;
  }
  Say(e, text);
}

void PageGoesSilent(Engine& e) {
  // Once a focus item or a message box has been said, page is false and that speech runs on.
  if (!Voicing(e) || !e.voicing.page) return;
  e.voicing.page = false;
  e.platform.StopSpeaking();
}

void VoicingSwitched(Engine& e, const HistoryPage* standing) {
  e.platform.SetSelfVoicing(Voicing(e));
  if (Voicing(e)) {
    // Then the page that stands, as if it had just appeared.
    std::string page = standing ? PageText(e, standing->lines, !standing->voice.empty()) : std::string();
    Say(e, page.empty() ? std::string(texts::kSayVoicingOn) : texts::kSayVoicingOn + ("\n" + page));
    e.voicing.page = !page.empty();
  } else {
    // Voicing is already off here and PageGoesSilent would return at once, so the marks and the
    // speech are ended directly.
    e.voicing = VoicingState{};
    e.platform.StopSpeaking();
  }
}

}  // namespace quillo
