#pragma once
// The control commands: pace, loops, the one-level return and the engine
// switches.

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

void Wait(Engine& e, const ScanResult& a);  // "Wait(%4d)"
void WaitClick(Engine& e, const ScanResult& a);
void LoopTilClick(Engine& e, const ScanResult& a);
void LoopBrace(Engine& e, const ScanResult& a);  // a line beginning with "}"
void Push(Engine& e, const ScanResult& a);
void Pop(Engine& e, const ScanResult& a);
void SetStackGoLabel(Engine& e, const ScanResult& a);  // "SetStackGoLabel( %s )"
void SetMode(Engine& e, const ScanResult& a);          // "SetMode( %s )"

// The modes SetMode names, in any letter case; any other word changes nothing.
struct ModeName {
  const char* word;
  int32_t mode;
};
constexpr ModeName kModeNames[] = {
    {"LOGO", mode::kLogo}, {"MMENU", mode::kMainMenu}, {"PLAY", mode::kPlay}, {"OMAKE", mode::kBonus}};
void Custumup(Engine& e, const ScanResult& a);  // "Custumup(%d)"

// Going back to an earlier wait: the loop mark and the return as they stood then.
void RestoreControlRecords(Engine& e, const ControlState& then);

}  // namespace quillo
