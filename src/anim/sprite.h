#pragma once
// The sprite animation: one at a time, a rectangle of the screen cycling
// through frame cells on timer 9 (LA_Timer).

#include <cstddef>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

// The sheet's two lines, told apart by the tenth character, and the longest
// sheet name, which leaves room for ".BMP" and the terminating zero.
constexpr char kSheetFormat[] = "LoadAnime( %s , %d , %d , %d , %d )";
constexpr char kMaskedSheetFormat[] = "LoadAnime2( %s , %d , %d , %d , %d )";
constexpr size_t kSheetNameChars = kSheetNameSize - 5;

// "LoadAnime( %s , ... )" and "LoadAnime2( %s , ... )", told apart by the tenth character.
void LoadAnime(Engine& e, const ScanResult& a);
void StartAnime(Engine& e, const ScanResult& a);  // "StartAnime(%1d,%3d,%3d,%3d,%3d,%3d,%3d,%2d,%2d)"
void LoopAnime(Engine& e, const ScanResult& a);   // "LoopAnime( %d , %d )" and its frame lines
void KillAnime(Engine& e, const ScanResult& a);

// One frame, on a tick of timer 9.
void DrawAnimFrame(Engine& e);

// A load: the sprite, blink record 0 and the mouth stop without drawing, and
// the picture slots and the scene are rebuilt from their slot records.
void StopAllAnimations(Engine& e);

}  // namespace quillo
