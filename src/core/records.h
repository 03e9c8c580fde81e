#pragma once
// The engine-wide records: what several subsystems set as the engine's
// behaviour prescribes (the mode, the settings, the running scenario, the
// click wait, Ctrl skipping, the page delay, the flags). Every other record
// belongs to one subsystem and is written only by that subsystem's files.

#include <cstddef>
#include <cstdint>

#include "core/ids.h"
#include "platform/platform.h"

namespace quillo {

constexpr size_t kDirSize = 256;
constexpr int kFlagCount = 80;
constexpr int kScenarioCount = 5;

struct Settings {
  char BaseDir[kDirSize] = {};
  char VoiceDir[kDirSize] = {};
  int32_t MusicOn = 1;
  int32_t MsgWait = 1;
  int32_t SoundOn = 1;
  int32_t ScreenWidth = 640;
  int32_t ScreenHeight = 480;
  // The settings the old configuration file has no room for, kept in a file
  // of our own beside it (shell/player_settings.cpp).
  PlayerSettings player;
};

// The menu bar's items (ids 40001-40016) as the engine last set them.
constexpr uint32_t kFirstMenuBarId = 40001;
constexpr int kMenuBarIds = 16;
struct MenuBarState {
  uint8_t grayed[kMenuBarIds] = {};
  uint8_t checked[kMenuBarIds] = {};
};

struct CoreState {
  int32_t EngineMode = mode::kLogo;
  int32_t SavedMode = 0;   // EngineMode before the pop-up menu opened
  int32_t ScenarioNo = 0;  // the running scenario, 0-4
  int32_t ClickWaiting = 0;
  int32_t CtrlSkip = 0;
  int32_t AutoDelay = 0;  // milliseconds the page or its voice lasts
  int32_t RefreshOnly = 0;
  int32_t DebugMode = 0;
  int32_t DebugLog = 0;     // the open debug log's file handle; 0 when none
  int32_t AutoAdvance = 0;  // 1: click waits end by themselves (screens/click_wait.cpp)
  // The message boxes shown so far: skipping stops at one.
  uint32_t MessageBoxes = 0;
  MenuBarState MenuBar;
};

// What self-voicing said last (core/voicing.cpp).
struct VoicingState {
  int32_t focus = -1;  // the item of a screen said last as the focus reached it; -1 none
  bool page = false;   // what is being said is the page that stands
};

struct FlagState {
  int32_t flags[kFlagCount] = {};
  int32_t flags2[kFlagCount] = {};
  int32_t FlagBase = 0;
  uint16_t EndFlags[kScenarioCount] = {};
  uint16_t LookFlags[kScenarioCount][kFlagCount] = {};
  int32_t ReplayFlg = 0;
  int32_t CheckMode = 0;
  uint32_t RandSeed = 0;
};

}  // namespace quillo
