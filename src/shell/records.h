#pragma once
// The shell's records: the input switches of the window procedure and the
// pop-up menu's description.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ids.h"

namespace quillo {

constexpr int kPopupEntries = 5;  // 0 the main menu, 1 save, 2 load, 3 music, 4 message wait
constexpr int kPopupTexts = 10;
constexpr size_t kPopupTextSize = 80;

// One entry of the pop-up menu's description, filled anew at each opening.
// (The platform builds the menus from it, so it keeps no menu handle.)
struct PopupEntry {
  uint16_t count = 0;
  char texts[kPopupTexts][kPopupTextSize] = {};
  uint16_t checks[kPopupTexts] = {};
};

// Settings the command line gives, each only when given (shell/player_settings.h).
struct SettingChanges {
  std::optional<int> music_volume, voice_volume, effects_volume, window_scale, history_pages, auto_speed, text_speed;
  std::optional<bool> fullscreen, sharp_text;
  std::optional<std::string> font;
};

// Where the command line starts the game (--warp, --flag, --flag2): the
// flags are set once the engine has started; then, with a script, the game
// goes straight into it.
struct WarpRequest {
  std::string script;          // empty: the start script runs as always
  std::string label;           // empty: the scenario's start
  int32_t scenario = -1;       // the scenario the script plays in; -1: the start script's own label
  int32_t mode = mode::kPlay;  // the mode at a label inside a scenario (the nearest SetMode above it)
  std::vector<std::pair<int, int32_t>> flags, flags2;  // index and value, in the line's order
};

struct ShellState {
  uint8_t EventBusy = 0;
  int32_t CursorStep = 8;
  char KeyTrail[6] = "     ";
  PopupEntry PopupTable[kPopupEntries] = {};
  SettingChanges settingChanges;     // from the command line, applied at start-up
  WarpRequest warp;                  // from the command line, applied at start-up
  std::string settingsText;          // the settings file's text as last read or written
  bool settingsNotKeptSaid = false;  // the player was told the settings file cannot be written
};

}  // namespace quillo
