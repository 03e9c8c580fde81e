#pragma once
// The shell's records: the settings, the engine mode and the input switches.

#include <cstddef>
#include <cstdint>

namespace quillo {

constexpr size_t kDirSize = 256;

// EngineMode values.
namespace mode {
constexpr int32_t kLogo = 0;
constexpr int32_t kMainMenu = 1;
constexpr int32_t kStartSelect = 2;
constexpr int32_t kLoadSelect = 3;
constexpr int32_t kBonusSelect = 4;
constexpr int32_t kPlay = 5;
constexpr int32_t kListMenu = 6;
constexpr int32_t kPopup = 7;
constexpr int32_t kBonus = 12;
constexpr int32_t kNameInput = 13;
}  // namespace mode

struct ShellState {
  // Settings.
  char BaseDir[kDirSize] = {};
  char VoiceDir[kDirSize] = {};
  int32_t MusicOn = 1;
  int32_t MsgWait = 1;
  int32_t SoundOn = 1;
  int32_t ScreenWidth = 640;
  int32_t ScreenHeight = 480;

  // Dispatch.
  int32_t EngineMode = mode::kLogo;
  int32_t SavedMode = 0;
  uint8_t EventBusy = 0;
  int32_t CtrlSkip = 0;
  int32_t CursorStep = 8;
  char KeyTrail[6] = "     ";
  int32_t DebugMode = 0;
  int32_t DebugLog = 0;  // the open debug log's file handle; 0 when none
  int32_t RefreshOnly = 0;
};

}  // namespace quillo
