// The start screen's rows and keys, the demo game's place, the folder
// chooser of its own, and the list of the games played before.

#include "platform/start_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_store.h"
#include "platform/played_games.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// Drives the start screen without a window: keys go in through Press, and what comes back is an
// Outcome plus the view's page, rows and reason. Each test builds real folders under a scratch
// root of its own, because the view and its helpers look at the disk to decide whether a folder
// holds a game. The later tests cover the list of played games, from RememberGame in memory
// through writing and reading the JSON file to where that file is kept.
class StartScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillo-start-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A file below the scratch folder, with its folders.
  std::string Put(const std::string& name, const std::string& bytes = "x\r\n") {
    fs::path p = root_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string Folder(const std::string& name) {
    fs::create_directories(root_ / name);
    return (root_ / name).string();
  }
  fs::path root_;
};

TEST_F(StartScreen, AFolderHoldsAGameWithItsStartScriptInAnyLetterCase) {
  Put("lower/quill.plt");
  Put("upper/QUILL.PLT");
  Put("other/start.plt");
  // A folder that bears the script's name must not count as the script.
  Folder("folder_named_so/quill.plt");
  struct Case {
    const char* folder;
    bool game;
  } cases[] = {{"lower", true}, {"upper", true}, {"other", false}, {"folder_named_so", false}, {"none", false}};
  for (const Case& c : cases) EXPECT_EQ(HoldsGame((root_ / c.folder).string()), c.game) << c.folder;
}

TEST_F(StartScreen, TheDemoIsTheBuildTreesThenTheInstalledOne) {
  Put("build/game/quill.plt");
  Put("usr/share/games/quillo/demo/quill.plt");
  // The demo's folder is there but has no start script, so it must not be found.
  Folder("empty/share/games/quillo/demo");
  std::string build = (root_ / "build").string(), build_demo = (root_ / "build/game").string();
  std::string installed = (root_ / "usr/share/games/quillo/demo").string();
  struct Case {
    // The build tree's demo counts only for a program inside that tree; "build2" merely begins
    // like "build". Otherwise the place is worked out from the program's own: usr/games/quillo
    // leads to usr/share/games/quillo/demo. An empty result means no demo, as for a program whose
    // path is unknown.
    std::string exe, tree, demo, found;
  } cases[] = {
      {build + "/src/quillo", build, build_demo, build_demo},
      {(root_ / "usr/games/quillo").string(), build, build_demo, installed},
      {(root_ / "usr/games/quillo").string(), "", "", installed},
      {(root_ / "build2/src/quillo").string(), build, build_demo, ""},
      {(root_ / "empty/games/quillo").string(), build, build_demo, ""},
      {build + "/src/quillo", build, (root_ / "build/nothing").string(), ""},
      {"", build, build_demo, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FindDemoGame(c.exe, c.tree, c.demo), c.found) << c.exe;
}

TEST_F(StartScreen, TheRowsAreTheGamesThenTheDemoThenOpeningAFolder) {
  // Neither folder holds a start script, and both still get a row: building the view does not
  // check them.
  std::string a = Folder("a"), demo = Folder("demo");
  std::vector<StartEntry> games = {{StartEntry::Kind::kGame, "a", a, std::nullopt}};
  StartView with_demo(games, demo, root_.string());
  ASSERT_EQ(with_demo.entries().size(), 3u);
  EXPECT_EQ(with_demo.entries()[0].folder, a);
  EXPECT_EQ(with_demo.entries()[1].kind, StartEntry::Kind::kDemo);
  EXPECT_EQ(with_demo.entries()[1].name, "the demo game");
  EXPECT_EQ(with_demo.entries()[1].folder, demo);
  EXPECT_EQ(with_demo.entries()[2].kind, StartEntry::Kind::kOpen);
  EXPECT_EQ(with_demo.entries()[2].name, "open a game folder…");

  // An empty demo folder means that there is no demo row, while the row for opening a folder
  // stays.
  StartView without({}, "", root_.string());
  ASSERT_EQ(without.entries().size(), 1u);
  EXPECT_EQ(without.entries()[0].kind, StartEntry::Kind::kOpen);
}

TEST_F(StartScreen, KeysChooseARowAndEnterStartsItsGame) {
  std::string a = Folder("a"), demo = Folder("demo");
  Put("a/quill.plt");
  Put("demo/quill.plt");
  StartView view({{StartEntry::Kind::kGame, "a", a, std::nullopt}}, demo, root_.string());
  using K = StartView::Key;
  using O = StartView::Outcome::Kind;
  // The rows are a, the demo and the opening row, numbered 0 to 2. The selection stops at both
  // ends: four downs stay on 2, and down, up, up ends on 0 and does not wrap round to the last
  // row.
  struct Case {
    std::vector<K> keys;
    O outcome;
    std::string folder;
  } cases[] = {
      {{K::kEnter}, O::kStart, a},
      {{K::kDown, K::kEnter}, O::kStart, demo},
      {{K::kDown, K::kDown, K::kEnter}, O::kChooseFolder, ""},
      {{K::kDown, K::kDown, K::kDown, K::kDown, K::kEnter}, O::kChooseFolder, ""},
      {{K::kDown, K::kUp, K::kUp, K::kEnter}, O::kStart, a},
      {{K::kBack}, O::kQuit, ""},
  };
  for (const Case& c : cases) {
    // A fresh copy, so that each case begins on the first row.
    StartView v = view;
    StartView::Outcome out;
    // Only the outcome of the last key is kept; the keys before it just move the selection.
    for (K k : c.keys) out = v.Press(k);
    EXPECT_EQ(out.kind, c.outcome) << c.keys.size();
    EXPECT_EQ(out.folder, c.folder) << c.keys.size();
  }
}

TEST_F(StartScreen, AFolderWithoutAStartScriptSaysWhyAndTheScreenStays) {
  std::string gone = Folder("gone");  // played before, its game since removed
  std::string empty = Folder("empty");
  StartView view({{StartEntry::Kind::kGame, "gone", gone, std::nullopt}}, "", root_.string());
  StartView::Outcome out = view.Press(StartView::Key::kEnter);
  EXPECT_EQ(out.kind, StartView::Outcome::Kind::kNone);
  // The whole sentence is compared, since the player reads it as it stands.
  EXPECT_EQ(view.reason(), gone + " holds no quill.plt, so there is no game to play there: choose another folder");
  EXPECT_EQ(view.page(), StartView::Page::kList);

  // Chosen takes the folder that a chooser came back with, and checks it just as Enter checks a
  // row's.
  out = view.Chosen(empty);
  EXPECT_EQ(out.kind, StartView::Outcome::Kind::kNone);
  EXPECT_NE(view.reason().find(empty + " holds no quill.plt"), std::string::npos);
  // Chosen again, with a game in it now: it starts, and the reason goes.
  Put("empty/Quill.plt");
  // The folder is looked at again on each call, so a script put there in the meantime is found,
  // here in mixed letter case.
  out = view.Chosen(empty);
  EXPECT_EQ(out.kind, StartView::Outcome::Kind::kStart);
  EXPECT_EQ(out.folder, empty);
  EXPECT_EQ(view.reason(), "");
}

TEST_F(StartScreen, TheChooserOfItsOwnWalksFoldersAndOpensOne) {
  Put("games/tale/quill.plt");
  Folder("games/bare");
  Folder("games/.hidden");
  Put("games/readme.txt");
  StartView view({}, "", (root_ / "games").string());
  view.Browse();
  ASSERT_EQ(view.page(), StartView::Page::kBrowse);
  EXPECT_EQ(view.browse_folder(), (root_ / "games").string());
  // Two fixed rows come first, then the folders by name with a slash at the end. The file and the
  // folder whose name begins with a dot are left out.
  std::vector<std::string> rows = {"open this folder", ".. (the folder above)", "bare/", "tale/"};
  EXPECT_EQ(view.browse_rows(), rows);

  using K = StartView::Key;
  // This folder holds no game: the reason, and the chooser stays open.
  EXPECT_EQ(view.Press(K::kEnter).kind, StartView::Outcome::Kind::kNone);
  EXPECT_NE(view.reason().find("holds no quill.plt"), std::string::npos);
  EXPECT_EQ(view.page(), StartView::Page::kBrowse);
  // Into bare/ and up again, then into tale/ and open it.
  view.Press(K::kDown);
  view.Press(K::kDown);
  view.Press(K::kEnter);
  EXPECT_EQ(view.browse_folder(), (root_ / "games/bare").string());
  view.Press(K::kParent);
  EXPECT_EQ(view.browse_folder(), (root_ / "games").string());
  // Row 3 is tale/, after the two fixed rows and bare/.
  view.Select(3);
  view.Press(K::kEnter);
  EXPECT_EQ(view.browse_folder(), (root_ / "games/tale").string());
  // Entering a folder puts the selection back on row 0, "open this folder". That is why a second
  // Enter opens tale/ without a key in between.
  StartView::Outcome out = view.Press(K::kEnter);
  EXPECT_EQ(out.kind, StartView::Outcome::Kind::kStart);
  EXPECT_EQ(out.folder, (root_ / "games/tale").string());
  // Esc leaves the chooser for the list, at "open a game folder…".
  view.Press(K::kBack);
  EXPECT_EQ(view.page(), StartView::Page::kList);
  // With no games and no demo, the opening row is the only one and so has index 0.
  EXPECT_EQ(view.selected(), 0);
  EXPECT_EQ(view.Press(K::kEnter).kind, StartView::Outcome::Kind::kChooseFolder);
}

TEST_F(StartScreen, TheRootHasNoFolderAbove) {
  StartView view({}, "", "/");
  view.Browse();
  ASSERT_FALSE(view.browse_rows().empty());
  EXPECT_EQ(view.browse_rows()[0], "open this folder");
  // The root may have no folders to list, so the second row is looked at only if there is one.
  EXPECT_TRUE(view.browse_rows().size() < 2 || view.browse_rows()[1] != ".. (the folder above)");
  // Going up from the root stays there.
  view.Press(StartView::Key::kParent);
  EXPECT_EQ(view.browse_folder(), "/");
}

TEST_F(StartScreen, ThePlayedGamesAreKeptNewestFirstAndBounded) {
  DiskFileStore files;
  // Its folders do not exist yet, so writing the list has to make them.
  std::string path = (root_ / "data/quillo/games.json").string();
  std::vector<std::string> games;
  // More games than the list keeps, so the oldest ones drop off its end.
  for (int i = 0; i < 20; ++i) RememberGame(games, "/games/" + std::to_string(i));
  RememberGame(games, "/games/15");
  ASSERT_EQ(games.size(), kMaxPlayedGames);
  EXPECT_EQ(games[0], "/games/15");
  EXPECT_EQ(games[1], "/games/19");
  // A game played again moves to the front, ahead of 19, and is not listed twice.
  EXPECT_EQ(std::count(games.begin(), games.end(), "/games/15"), 1);
  ASSERT_TRUE(WritePlayedGames(files, path, games));
  EXPECT_EQ(ReadPlayedGames(files, path), games);
}

TEST_F(StartScreen, AFolderNameThatIsNoUtf8IsWrittenWithoutStoppingTheList) {
  DiskFileStore files;
  std::string path = (root_ / "games.json").string();
  std::vector<std::string> games = {"/games/tale"};
  RememberGame(games, "/games/\x83\x51\x81\x5B\x83\x80");  // a Shift-JIS name
  ASSERT_TRUE(WritePlayedGames(files, path, games));
  std::vector<std::string> read = ReadPlayedGames(files, path);
  // The new name comes first, but its text is not compared: JSON holds UTF-8, and these bytes are
  // none. What counts is that it does not cost the list its other entry.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1], "/games/tale");
}

TEST_F(StartScreen, ADamagedListIsNoGames) {
  DiskFileStore files;
  std::string path = (root_ / "games.json").string();
  // One bad entry spoils the whole list: a good "/a" beside a folder of 7 still gives no games. A
  // relative folder is refused too.
  const char* damaged[] = {
      "",
      "{\"games\":[{\"folder\":\"/a\"}",
      "[\"/a\"]",
      "{\"games\":{\"folder\":\"/a\"}}",
      "{\"games\":[{\"folder\":\"/a\"},{\"folder\":7}]}",
      "{\"games\":[{\"folder\":\"relative/a\"}]}",
      "{\"games\":[{\"where\":\"/a\"}]}",
      "\x89PNG\r\n",
  };
  for (const char* text : damaged) {
    Put("games.json", text);
    EXPECT_TRUE(ReadPlayedGames(files, path).empty()) << text;
  }
  // A folder listed twice is kept once, at its first place.
  Put("games.json", "{\"games\":[{\"folder\":\"/a\"},{\"folder\":\"/b\"},{\"folder\":\"/a\"}]}");
  EXPECT_EQ(ReadPlayedGames(files, path), (std::vector<std::string>{"/a", "/b"}));
  // A missing file reads as an empty list, as it must before the first game is played.
  EXPECT_TRUE(ReadPlayedGames(files, (root_ / "missing.json").string()).empty());
}

TEST_F(StartScreen, TheListsPlaceFollowsTheUsersDataFolder) {
  const char* old_data = std::getenv("XDG_DATA_HOME");
  const char* old_home = std::getenv("HOME");
  // Copies, because the pointers from getenv may not survive the setenv calls below. After those,
  // the pointers serve only to tell whether a variable was set.
  std::string keep_data = old_data ? old_data : "", keep_home = old_home ? old_home : "";
  setenv("XDG_DATA_HOME", "/data", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(PlayedGamesFile(), "/data/quillo/games.json");
  // An empty data folder counts as none, and the place under HOME is used.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(PlayedGamesFile(), "/home/p/.local/share/quillo/games.json");
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  // With neither variable there is no place for the list, which an empty path says.
  EXPECT_EQ(PlayedGamesFile(), "");
  // Both variables are unset at this point, so one that was not set before needs nothing done.
  if (old_data) setenv("XDG_DATA_HOME", keep_data.c_str(), 1);
  if (old_home) setenv("HOME", keep_home.c_str(), 1);
}

}  // namespace
}  // namespace quillo
