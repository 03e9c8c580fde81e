/*
 * Turns the list of played folders into JSON text and back. The path from PlayedGamesFile serves
 * both ReadPlayedGames and WritePlayedGames, and RememberGame reorders the vector between the two.
 * No state is kept between calls; an empty path reads as no games and is refused for writing.
 */
#include "platform/played_games.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/json_text.h"

namespace quillo {

namespace {
// The longest file the list can honestly take: a few folders' names.
constexpr size_t kMaxListBytes = 256 * 1024;
constexpr size_t kMaxFolderBytes = 4096;
}  // namespace

std::string PlayedGamesFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over as if it were unset, and HOME is tried next.
  if (data && data[0] == '/') return std::string(data) + "/quillo/games.json";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/quillo/games.json";
  return {};
}

std::vector<std::string> ReadPlayedGames(FileStore& files, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (path.empty() || !files.Read(path, bytes, kMaxListBytes)) return {};
  Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("games") || !doc["games"].is_array()) return {};
  std::vector<std::string> games;
  for (const Json& entry : doc["games"]) {
    // One bad entry discards the whole list, even one past kMaxPlayedGames, since the loop goes on
    // checking after the list is full.
    if (!entry.is_object() || !entry.contains("folder") || !entry["folder"].is_string()) return {};
    std::string folder = entry["folder"].get<std::string>();
    if (folder.empty() || folder[0] != '/' || folder.size() > kMaxFolderBytes) return {};
    // Of two equal folders the first stays, which keeps the newer place.
    if (std::find(games.begin(), games.end(), folder) != games.end()) continue;
    if (games.size() < kMaxPlayedGames) games.push_back(folder);
  }
  return games;
}

void RememberGame(std::vector<std::string>& games, const std::string& folder) {
  // Erasing first keeps the folder unique: with c remembered, the list a, b, c becomes c, a, b.
  games.erase(std::remove(games.begin(), games.end(), folder), games.end());
  games.insert(games.begin(), folder);
  if (games.size() > kMaxPlayedGames) games.resize(kMaxPlayedGames);
}

bool WritePlayedGames(FileStore& files, const std::string& path, const std::vector<std::string>& games) {
  if (path.empty()) return false;
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && !files.MakeFolder(folder)) return false;
  Json list = Json::array();
  for (const std::string& g : games) list.push_back(Json{{"folder", g}});
  // A folder's name that is not UTF-8 is written with U+FFFD in its place
  // (no folder of that name then holds a game, so it is not listed).
  std::string text = Json{{"games", list}}.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  return files.Replace(path, text.data(), text.size()) == ReplaceResult::kReplaced;
}

}  // namespace quillo
