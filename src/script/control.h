#pragma once
// The control commands: pace, loops, the one-level return and the engine
// switches.

#include "script/scan.h"
#include "shell/engine.h"

namespace quillo {

void Wait(Engine& e, const ScanResult& a);             // "Wait(%4d)"
void WaitClick(Engine& e, const ScanResult& a);
void LoopTilClick(Engine& e, const ScanResult& a);
void LoopBrace(Engine& e, const ScanResult& a);        // a line beginning with "}"
void Push(Engine& e, const ScanResult& a);
void Pop(Engine& e, const ScanResult& a);
void SetStackGoLabel(Engine& e, const ScanResult& a);  // "SetStackGoLabel( %s )"
void SetMode(Engine& e, const ScanResult& a);          // "SetMode( %s )"
void Custumup(Engine& e, const ScanResult& a);         // "Custumup(%d)"
void DrawSw(Engine& e, const ScanResult& a);           // "DrawSw( %d )"

// The wait marker on a page's first line ("WAIT", one character, up to four
// digits): sets the step period and cuts the line where the marker starts.
// Returns the marker's position, or -1.
int ApplyWaitMarker(Engine& e);

}  // namespace quillo
