/*
 * Keeps the shown pages in one list, newest last, and cuts it back or extends it when play moves
 * between waits. A voice finds its page by comparing the sound state's VoiceCount with voicesSeen,
 * either when the page is kept or when it goes; updating voicesSeen stops the next page from
 * taking the same voice.
 */
#include "message/history.h"

#include <algorithm>

#include "graphics/surface_ops.h"
#include "resources/texts.h"

namespace quillo {

FontSpec HistoryFont(bool large) {
  return large ? FontSpec{24, 12, 700, false, texts::kGameFontFace} : FontSpec{16, 8, 700, false, texts::kGameFontFace};
}

void KeepHistoryPage(Engine& e, const std::vector<std::string>& lines, const std::vector<uint32_t>& colorrefs) {
  if (lines.empty()) return;  // a page of font lines only shows nothing to read again
  HistoryPage page;
  page.lines = lines;
  for (uint32_t c : colorrefs) page.colours.push_back(FromColorRef(c));
  page.shadow = FromColorRef(e.window.TextShadowColor);
  HistoryState& h = e.history;
  if (e.sound.VoiceCount != h.voicesSeen) {
    page.voice = e.sound.LastVoice;
    h.voicesSeen = e.sound.VoiceCount;
  }
  h.pages.push_back(std::move(page));
  ++h.kept;
  h.standing = true;
  TrimHistory(e);
}

void HistoryPageGoes(Engine& e) {
  HistoryState& h = e.history;
  if (h.standing && !h.pages.empty() && h.pages.back().voice.empty() && e.sound.VoiceCount != h.voicesSeen) {
    h.pages.back().voice = e.sound.LastVoice;
    h.voicesSeen = e.sound.VoiceCount;
  }
  // From here a later voice can no longer be added to this page, and StandingPage gives null.
  h.standing = false;
}

void SetStandingPageReadBefore(Engine& e, bool read_before) {
  HistoryState& h = e.history;
  if (h.standing && !h.pages.empty()) h.pages.back().read_before = read_before;
}

const HistoryPage* StandingPage(const Engine& e) {
  const HistoryState& h = e.history;
  return h.standing && !h.pages.empty() ? &h.pages.back() : nullptr;
}

void TrimHistory(Engine& e) {
  std::vector<HistoryPage>& pages = e.history.pages;
  size_t most = static_cast<size_t>(std::clamp(e.settings.player.history_pages, kMinHistoryPages, kMaxHistoryPages));
  // Only the front is erased and `kept` is not lowered, so that count goes on including trimmed
  // pages.
  if (pages.size() > most) pages.erase(pages.begin(), pages.end() - static_cast<std::ptrdiff_t>(most));
}

std::vector<HistoryPage> CutHistoryBack(Engine& e, uint64_t kept, uint32_t voices_seen, bool standing,
                                        const std::string& newest_voice) {
  HistoryState& h = e.history;
  std::vector<HistoryPage> cut;
  if (kept < h.kept) {
    // The difference counts from the newest end: 250 kept now and 247 then drop 3, or 2 when only
    // 2 pages are left in the list.
    uint64_t drop = std::min<uint64_t>(h.kept - kept, h.pages.size());
    auto from = h.pages.end() - static_cast<std::ptrdiff_t>(drop);
    cut.assign(std::make_move_iterator(from), std::make_move_iterator(h.pages.end()));
    h.pages.erase(from, h.pages.end());
    h.kept = kept;
  }
  h.voicesSeen = voices_seen;
  h.standing = standing;
  // HistoryPageGoes may have added a voice after the wait returned to, so this is set even when
  // newest_voice is empty.
  if (!h.pages.empty()) h.pages.back().voice = newest_voice;
  return cut;
}

void ExtendHistory(Engine& e, std::vector<HistoryPage> pages) {
  HistoryState& h = e.history;
  h.kept += pages.size();
  for (HistoryPage& page : pages) h.pages.push_back(std::move(page));
  TrimHistory(e);
}

}  // namespace quillo
