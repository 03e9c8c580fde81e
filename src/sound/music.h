#pragma once
// Background music, played through the platform's media commands and looped
// by the music-notify message.

#include <string_view>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

// Opens the music and, with music on, starts it with notify.
void OpenMusic(Engine& e, std::string_view name);
// Stops and closes the music and forgets its name.
void CloseMusic(Engine& e);
// The music-notify message: the piece ended, or was stopped or replaced.
void RestartMusic(Engine& e);

// A load without music to start: the saved name is kept and nothing is open
// (MusicOpen 0).
void RestoreMusicName(Engine& e, std::string_view name);

void ChangeMusic(Engine& e, const ScanResult& a);  // "ChangeMusic( %s )"
void StopMusic(Engine& e, const ScanResult& a);
void PauseMusic(Engine& e, const ScanResult& a);
void ContMusic(Engine& e, const ScanResult& a);

}  // namespace quillo
