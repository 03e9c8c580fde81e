#pragma once
// A start without a game folder: the start screen chooses the game, and
// every game played in the window joins the list it shows.

#include <optional>
#include <string>

#include "app/options.h"
#include "platform/trace.h"

namespace quillo {

// Whether the window opens on the start screen: no --game and no --warp
// given, and no game in the current folder.
bool WantsStartScreen(const ProgramOptions& options);

// Shows the start screen; the folder of the game chosen, or nothing when
// the player closed it (or, with `error` set, when it could not open).
std::optional<std::string> ChooseGame(const ProgramOptions& options, Trace& trace, std::string& error);

// Puts the game in `folder` first in the list of games played.
void RememberPlayedGame(const std::string& folder);

}  // namespace quillo
