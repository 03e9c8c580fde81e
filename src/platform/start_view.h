#pragma once
// The start screen as the window shows it when the program starts without a
// game folder, apart from drawing: the games played before, the demo game
// and "open a game folder…", the row the keys have selected, and the simple
// folder chooser of its own for desktops without a file chooser portal.
// Every key and button comes here, from the keyboard, the mouse or a game
// controller, so each reaches every row the same way.

#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace quillo {

// Whether `folder` holds a game: a quill.plt in it, in any letter case, that
// is a regular file.
bool HoldsGame(const std::string& folder);

// The demo game's folder, or empty when there is none: the build tree's
// `build_demo` when the program `exe` was built there (it lies in
// `build_tree`), else `../share/games/quillo/demo` from the program's own
// folder, as an installation puts it.
std::string FindDemoGame(const std::string& exe, const std::string& build_tree, const std::string& build_demo);

// The running program's own file (/proc/self/exe); empty when unknown.
std::string ExecutablePath();

struct StartEntry {
  enum class Kind : uint8_t { kGame, kDemo, kOpen };
  Kind kind = Kind::kGame;
  std::string name;                // UTF-8, as the row shows it
  std::string folder;              // the game's folder (absolute); empty for kOpen
  std::optional<Surface> picture;  // the game's title picture scaled down; none: a plain tile
};

// The texts of the rows and lines the screen shows besides the games' names.
inline constexpr const char* kDemoGameName = "the demo game";
inline constexpr const char* kOpenFolderName = "open a game folder…";
inline constexpr const char* kOpenThisFolder = "open this folder";
inline constexpr const char* kFolderUp = ".. (the folder above)";

class StartView {
 public:
  enum class Key : uint8_t { kUp, kDown, kEnter, kBack, kParent };
  enum class Page : uint8_t { kList, kBrowse };
  // What a key or a click came to.
  struct Outcome {
    enum class Kind : uint8_t { kNone, kStart, kChooseFolder, kQuit };
    Kind kind = Kind::kNone;
    std::string folder;  // kStart: the game to play
  };

  // The games played before, then the demo game when there is one, then
  // "open a game folder…", which is always there. `browse_from`: where the
  // chooser of our own starts; `demo_picture`: the demo's title picture.
  StartView(std::vector<StartEntry> games, const std::string& demo, std::string browse_from,
            std::optional<Surface> demo_picture = std::nullopt);

  Outcome Press(Key key);
  // The mouse on a row of the page shown (hover or click).
  void Select(int row);
  // A folder chosen outside the screen (the desktop's file chooser): the
  // game starts when it holds one, else the screen says why.
  Outcome Chosen(const std::string& folder);
  // The desktop has no file chooser: the chooser of our own opens.
  void Browse();

  Page page() const { return page_; }
  const std::vector<StartEntry>& entries() const { return entries_; }
  // The rows of the chooser: "open this folder", the folder above (except at
  // the root), then the folders inside, by name.
  const std::vector<std::string>& browse_rows() const { return browse_rows_; }
  const std::string& browse_folder() const { return browse_folder_; }
  int selected() const { return selected_; }
  int rows() const;
  // Why the last folder chosen cannot be played; empty when none was refused.
  const std::string& reason() const { return reason_; }

 private:
  Outcome Enter();
  Outcome Check(const std::string& folder);
  void Open(const std::string& folder);
  void Parent();
  std::vector<StartEntry> entries_;
  Page page_ = Page::kList;
  int selected_ = 0;
  std::string reason_;
  std::string browse_folder_;
  std::vector<std::string> browse_rows_;
  std::vector<std::string> browse_paths_;  // the folder each row opens; empty for "open this folder"
};

}  // namespace quillo
