#pragma once
// The games a player has played in the window, newest first, kept per user
// in $XDG_DATA_HOME/quillo/games.json (~/.local/share/quillo/games.json
// without it) for the start screen. The file is replaced whole; a damaged
// or unreadable one counts as no games.

#include <string>
#include <vector>

#include "platform/file_store.h"

namespace quillo {

// The list holds at most this many folders; an older one drops off the end.
constexpr size_t kMaxPlayedGames = 12;

// Where the list is kept for this user; empty when neither XDG_DATA_HOME nor
// HOME names a folder.
std::string PlayedGamesFile();

// The game folders in the file, newest first (absolute paths, each once);
// none when the file is missing, damaged or not a list of folders.
std::vector<std::string> ReadPlayedGames(FileStore& files, const std::string& path);

// `folder` put first in `games`, taken out where it stood, the list cut to
// kMaxPlayedGames.
void RememberGame(std::vector<std::string>& games, const std::string& folder);

// Writes the list whole (its folder made if missing); false when it cannot.
bool WritePlayedGames(FileStore& files, const std::string& path, const std::vector<std::string>& games);

}  // namespace quillo
