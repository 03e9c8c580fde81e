#pragma once
// The player's settings that config.qlx has no room for (the volumes, the
// window's scale and full screen, the text history's length, auto-advance's
// speed), kept in a small JSON file of our own beside it:
// BaseDir + "quillo-settings.json". config.qlx stays as it always was.

#include <optional>
#include <string>
#include <string_view>

#include "core/engine.h"

namespace quillo {

constexpr char kSettingsFileName[] = "quillo-settings.json";

// The settings a file's text holds. A value that is missing, of the wrong
// kind or out of its range is its default; so is every value of a file that
// is no JSON object (a damaged file).
PlayerSettings ParsePlayerSettings(std::string_view text);
// The file's text for these settings.
std::string FormatPlayerSettings(const PlayerSettings& settings);
// The changes over the settings (SettingChanges: shell/records.h), each
// value kept within its range.
PlayerSettings WithChanges(PlayerSettings settings, const SettingChanges& changes);

// Start-up: reads the file (a missing or damaged one gives the defaults),
// applies the command line's changes (`changes`, kept by OpenMainWindow),
// writes the file when that changed it, and applies the settings.
void LoadPlayerSettings(Engine& e);
// F1: the settings panel. While it is open nothing of the script runs;
// what the player changed applies at once and is written to the file.
void OpenSettingsPanel(Engine& e);
// V: self-voicing on or off, kept in the file.
void ToggleSelfVoicing(Engine& e);

}  // namespace quillo
