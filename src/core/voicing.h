#pragma once
// Self-voicing: what the engine says aloud, through the platform's speech
// service, for a player who cannot see the window. Every call does nothing
// while the setting is off, so each screen says what it shows with one call
// at the place where it shows it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/engine.h"

namespace quillo {

// Whether self-voicing is on.
bool Voicing(const Engine& e);

// Says Shift-JIS text in place of what is being said (line ends are not said).
void Say(Engine& e, std::string_view sjis);

// The item under the pointer or the focus (`item` tells the screen's items
// apart, -1 for none): said when the focus reaches it, not again while it
// stays there.
void SayFocus(Engine& e, int32_t item, std::string_view sjis);

// A page as it appears: its lines as drawn, the hero's name in place. A
// page that comes with its own voice is left to its voice unless the
// player asked for those too.
void SayPage(Engine& e, const std::vector<std::string>& lines, bool has_voice);

// A message box as it opens: its text, then its buttons.
void SayMessageBox(Engine& e, std::string_view sjis, uint32_t style);

// The page goes: what is said of it stops.
void PageGoesSilent(Engine& e);

// The setting changed: on, self-voicing says so and reads the page that
// stands (null: none); off, what is being said stops.
void VoicingSwitched(Engine& e, const HistoryPage* standing);

}  // namespace quillo
