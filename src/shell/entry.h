#pragma once
// The program's start: the main window's look from the display, the command
// line, and the create message that starts the engine.

#include <string_view>

#include "core/engine.h"
#include "platform/platform.h"

namespace quillo {

// Tall: the caption and 480 lines fit strictly within the full-screen
// client height (read as an unsigned 16-bit value).
bool IsTallScreen(const DisplayMetrics& d);

// A captioned window with menu 101 on a tall screen; else a pop-up window
// without caption or menu bar.
WindowSpec MainWindowSpec(bool tall);

// Applies the command line and the default settings, then creates the
// window, which runs the engine's start-up. `changes`: the settings the
// command line gave (shell/player_settings.h), applied and kept at start-up.
// `base_dir`, when not empty, is the folder prefix in place of the command
// line's (a voice folder it names stays): where a run that must leave the
// player's files alone keeps its configuration and saves.
void OpenMainWindow(Engine& e, std::string_view command_line, const SettingChanges& changes = {},
                    std::string_view base_dir = {});

// Where the command line starts the game: kept for the start-up, which
// applies it once the engine has started (ApplyWarp). Call before
// OpenMainWindow.
void RequestWarp(Engine& e, const WarpRequest& warp);

// The flags it sets; then, with a script, the game goes into it as the
// title's scenario button would: at the scenario's start (or its bonus
// part) as the button leaves it, at another label in the scenario with its
// folder and the mode the request names, in the start script at its label.
void ApplyWarp(Engine& e);

}  // namespace quillo
