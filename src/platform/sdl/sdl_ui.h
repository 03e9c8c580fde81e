#pragma once
// What the SDL backend draws with Dear ImGui over the game: the menu bar,
// a pop-up menu and a message box. Texts arrive in Shift-JIS and are shown
// through the codec.

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/box_keys.h"
#include "platform/platform.h"

namespace quillo {

// The UI font: the Japanese font at 16 pixels, holding the glyphs of every
// text shown so far and nothing more (the menus and dialogs need a few dozen
// characters, not the whole Japanese range). The atlas is built before the
// first frame and again only when a new text brings characters it lacks;
// the font file is read for each build and not kept.
class UiFont {
 public:
  void Load(const std::string& path);
  // Another font file: the atlas is built from it before the next frame.
  void Reload(const std::string& path) {
    path_ = path;
    dirty_ = true;
  }
  // Makes sure the glyphs of `utf8` are in the atlas; true when the atlas
  // must be rebuilt (before the next frame) for it.
  bool Require(std::string_view utf8);
  // Rebuilds the atlas with the glyphs required so far.
  void Build();
  bool dirty() const { return dirty_; }
  // How many characters beyond ASCII the atlas holds (for tests and notes).
  size_t characters() const { return seen_.size(); }

 private:
  std::string path_;
  std::u32string seen_;
  ImVector<ImWchar> ranges_;
  bool dirty_ = true;
};

struct MessageBoxUi {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  uint32_t style = 0;
  int answer = 0;  // 0 while open
  BoxKeys keys{style, true};
};

struct PopupUi {
  const std::vector<MenuItem>* items = nullptr;
  ImVec2 anchor;  // the point the menu's top-right corner stands at
  bool opened = false;
  bool close = false;   // asked to close (Esc)
  bool closed = false;  // ImGui has closed it
  std::optional<uint32_t> chosen;
};

// The settings panel: the player's settings as the panel shows them now.
struct SettingsUi {
  PlayerSettings settings;
  int largest_scale = 1;  // the largest window scale the screen holds
  bool close = false;     // asked to close (Esc, F1)
  bool closed = false;
};

// Every text the settings panel shows, for the font.
std::string SettingsText();
// Draws the panel in the middle of the window; the settings change as the
// player moves its controls.
void DrawSettings(SettingsUi& ui);
// The auto-advance mark in the top right corner of `game` (window pixels).
void DrawAutoAdvanceMark(const ImVec2& game_min, const ImVec2& game_max);
// The mark that says skipping runs, in the picture's top left corner.
void DrawSkipMark(const ImVec2& game_min, const ImVec2& game_max);

// The height the menu bar takes above the game.
float MenuBarHeight();
// Draws the menu bar; a chosen item's id is returned. With `close`, an open
// drop-down closes.
std::optional<uint32_t> DrawMenuBar(const std::vector<MenuItem>& menu, bool close);
void DrawMessageBox(MessageBoxUi& box);
void DrawPopup(PopupUi& popup);
// Keys a message box answers to: Enter, Esc, Y and N, and the arrows that
// move its focus (platform/box_keys.h).
void AnswerMessageBoxKey(MessageBoxUi& box, int32_t sdl_keycode);
// A short note of the program (a screenshot saved) in the window itself:
// in the menu bar (`bar_height` > 0) or over the picture, its right end at
// `right_top`.
void DrawNote(const std::string& note, const ImVec2& right_top, float bar_height);
// Self-voicing: called after drawing an item (UTF-8), it keeps the item
// when the pointer or the keys are on it; the item kept this frame is
// taken (and forgotten) once the frame is drawn.
void ReachedItem(std::string_view utf8);
// The item the keys' own focus stands on (not ImGui's), read aloud as if reached.
void ReachedFocus(std::string_view utf8);
std::string TakeReachedItem();
// The UTF-8 of every text in a menu, for the font.
std::string MenuText(const std::vector<MenuItem>& items);

}  // namespace quillo
