#pragma once
// The lip-sync mouth: a strip of three cells drawn on timer 7 while a
// character talks; timer 8 is the talk time.

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

void StartKutipaku(Engine& e, const ScanResult& a);   // "StartKutipaku(%1d,%3d,%3d,%3d,%3d,%3d,%3d)"
void StartKutipaku2(Engine& e, const ScanResult& a);  // "StartKutipaku2(%1d,%3d,%3d,%3d,%3d,%3d,%3d)"

// One mouth frame, on a tick of timer 7.
void DrawMouthFrame(Engine& e);
// The talk time is over (timer 8): the mouth rests.
void TalkTimeTick(Engine& e);
// The end of a text page while the mouth moves: the talk time starts anew
// with the page's AutoDelay.
void StartTalkTime(Engine& e);

// Ends the mouth movement and shows the resting mouth.
void StopLipSync(Engine& e);
// When the mouth moves: stops it and its talk time (the page's click).
void StopTalking(Engine& e);
// A load: the mouth and its talk time stop, and nothing is drawn.
void StopLipSyncQuietly(Engine& e);

}  // namespace quillo
