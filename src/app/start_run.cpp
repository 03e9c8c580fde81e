/*
 * Turns the stored list of played games into the rows of the start screen, runs that screen, and
 * puts a played folder back into the list. ChooseGame only reads the list; RememberPlayedGame
 * rewrites it. RunWindowed calls the latter on a thread beside the running game, so it works from
 * its own file store and takes nothing from the engine.
 */
#include "app/start_run.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "graphics/x256.h"
#include "platform/file_store.h"
#include "platform/played_games.h"
#include "platform/sdl/sdl_start.h"
#include "platform/start_view.h"
#include "resources/icon.h"
#include "save/slot_store.h"
#include "screens/title_menu.h"

#ifndef QUILLO_BUILD_TREE
#define QUILLO_BUILD_TREE ""
#endif
#ifndef QUILLO_BUILD_DEMO
#define QUILLO_BUILD_DEMO ""
#endif

namespace quillo {

namespace {

std::string CurrentFolder() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

// The game's title screen, scaled down as the save screen's thumbnails are;
// nothing when it cannot be read as a picture.
std::optional<Surface> TitlePicture(const std::string& folder) {
  DiskFileStore files(folder);
  std::string host = files.Resolve(kTopScreenPicture);
  std::vector<uint8_t> bytes;
  if (host.empty() || !files.Read(host, bytes, kMaxFileBytes)) return std::nullopt;
  X256Loaded picture = LoadX256(bytes.data(), bytes.size());
  // Any status but HeaderRejected goes on to the size test; a picture less than four thumbnails
  // wide or high is turned down before it is scaled.
  if (picture.status == X256Status::HeaderRejected || picture.surface.width < kThumbnailWidth * 4 ||
      picture.surface.height < kThumbnailHeight * 4) {
    return std::nullopt;
  }
  return Thumbnail(picture.surface);
}

}  // namespace

bool WantsStartScreen(const ProgramOptions& o) {
  return o.game_dir.empty() && o.run.warp.script.empty() && !HoldsGame(".");
}

std::optional<std::string> ChooseGame(const ProgramOptions& o, Trace& trace, std::string& error) {
  std::string demo = FindDemoGame(ExecutablePath(), QUILLO_BUILD_TREE, QUILLO_BUILD_DEMO);
  DiskFileStore files;
  std::vector<StartEntry> games;
  // A folder whose game has gone is left out; the demo has its own row.
  std::error_code ec;
  // The list may hold the demo's folder in its resolved spelling, so both spellings are compared
  // below.
  std::string demo_real = demo.empty() ? demo : std::filesystem::weakly_canonical(demo, ec).string();
  for (const std::string& folder : ReadPlayedGames(files, PlayedGamesFile())) {
    if (folder == demo || folder == demo_real || !HoldsGame(folder)) continue;
    // A path ending in a slash has an empty filename; the row then shows the whole path.
    std::string name = std::filesystem::path(folder).filename().string();
    games.push_back(StartEntry{StartEntry::Kind::kGame, name.empty() ? folder : name, folder, TitlePicture(folder)});
  }
  StartView view(std::move(games), demo, CurrentFolder(), demo.empty() ? std::nullopt : TitlePicture(demo));
  StartScreenOptions screen;
  screen.icon = &ProgramIcon();
  screen.scale = o.scale;
  return RunStartScreen(view, trace, screen, error);
}

void RememberPlayedGame(const std::string& folder) {
  std::string path = PlayedGamesFile();
  // The folder is empty when the caller could not read the current one.
  if (folder.empty() || path.empty()) return;
  DiskFileStore files;
  std::vector<std::string> games = ReadPlayedGames(files, path);
  RememberGame(games, folder);
  WritePlayedGames(files, path, games);
}

}  // namespace quillo
