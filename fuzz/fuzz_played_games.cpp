// Reads any byte string as the list of the games played (games.json): at
// most kMaxPlayedGames folders come out, each an absolute path of at most
// 4 KiB, none twice, and what is written back reads as the same list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_store.h"
#include "platform/played_games.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quillo::MemoryFileStore files;
  files.Put("games.json", std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> games = quillo::ReadPlayedGames(files, "games.json");
  if (games.size() > quillo::kMaxPlayedGames) __builtin_trap();
  for (size_t i = 0; i < games.size(); ++i) {
    if (games[i].empty() || games[i][0] != '/' || games[i].size() > 4096) __builtin_trap();
    if (std::find(games.begin() + static_cast<std::ptrdiff_t>(i) + 1, games.end(), games[i]) != games.end()) {
      __builtin_trap();
    }
  }
  if (!quillo::WritePlayedGames(files, "again.json", games)) __builtin_trap();
  if (quillo::ReadPlayedGames(files, "again.json") != games) __builtin_trap();
  // A new game goes first, and the list keeps its bound.
  quillo::RememberGame(games, "/a/new/game");
  if (games.front() != "/a/new/game" || games.size() > quillo::kMaxPlayedGames) __builtin_trap();
  return 0;
}
