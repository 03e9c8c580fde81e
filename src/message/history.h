#pragma once
// The text history: every page the text display shows is kept as it was
// shown (its lines with the hero's name in place, their colours, the voice
// that came with it), the last pages up to the settings' history length.

#include <string>
#include <vector>

#include "core/engine.h"

namespace quillo {

// The history's font: the game font as start-up makes it, or with the
// larger history text one half as large again.
FontSpec HistoryFont(bool large);

// Keeps a page just shown: its lines as drawn and each line's colour
// (0xBBGGRR). The voice played since the page before it goes with it.
void KeepHistoryPage(Engine& e, const std::vector<std::string>& lines, const std::vector<uint32_t>& colorrefs);

// The wait after the newest page ends (its click, or a WaitClick that does
// not wait): a voice started after its text is its voice, unless it came
// with one already.
void HistoryPageGoes(Engine& e);

// The page that stands waits for its click: whether the player had read
// it in an earlier run (the history shows a mark beside it).
void SetStandingPageReadBefore(Engine& e, bool read_before);

// The page that stands in the window as the history keeps it; null when none does.
const HistoryPage* StandingPage(const Engine& e);

// Drops the oldest pages past the history's length.
void TrimHistory(Engine& e);

// Going back to an earlier wait: the pages kept after the `kept`-th go (and
// are returned, oldest first), and the newest one left has the voice it
// had then.
std::vector<HistoryPage> CutHistoryBack(Engine& e, uint64_t kept, uint32_t voices_seen, bool standing,
                                        const std::string& newest_voice);
// Going forward again: pages cut back before come back after the newest.
void ExtendHistory(Engine& e, std::vector<HistoryPage> pages);

}  // namespace quillo
