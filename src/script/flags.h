#pragma once
// Flags, conditions and jumps: the script commands over flags and flags2,
// the end and seen marks, the condition check with its branch block, and the
// plain, random and judged jumps.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

// Where a line's label starts (0 the first column): a branch block's lines
// at column 4, GOTO's raw name right after "GOTO ".
constexpr size_t kBranchLabelColumn = 4;
constexpr size_t kGotoLabelColumn = 5;

void SetFlag(Engine& e, const ScanResult& a);   // "SetFlag( %d )"
void SetFlag2(Engine& e, const ScanResult& a);  // "SetFlag2( %d , %d )"
void IncFlag2(Engine& e, const ScanResult& a);  // "IncFlag2( %d )"
void FlushFlg(Engine& e, const ScanResult& a);
void FlushFlg2(Engine& e, const ScanResult& a);
void FlgShift(Engine& e, const ScanResult& a);  // "FlgShift( %01d )"
void SetEndFlag(Engine& e, const ScanResult& a);
void SetLookFlag(Engine& e, const ScanResult& a);  // "SetLookFlag( %d )"
void SetReplayFlg(Engine& e, const ScanResult& a);
void ResetReplayFlg(Engine& e, const ScanResult& a);
void CheckFlg(Engine& e, const ScanResult& a);   // "CheckFlg( %s )" and its branch block
void CheckFlg2(Engine& e, const ScanResult& a);  // "CheckFlg2( %s )" and its branch block
void GOTO(Engine& e, const ScanResult& a);       // the label from the sixth character
void RandJump(Engine& e, const ScanResult& a);   // "RandJump( %s , %d , %d )"
void LastJuge(Engine& e, const ScanResult& a);
void CheckAllEnd(Engine& e, const ScanResult& a);
void LoadPilot(Engine& e, const ScanResult& a);  // "LoadPilot( %s , %s )"

// Whether `cond` is met by the flags (mode 0) or flags2 (mode 1).
bool ConditionMet(const Engine& e, std::string_view cond, int check_mode);

// Formats `value` into a pattern that holds at most one integer conversion
// (flags, width and precision allowed; %% is a literal percent sign). False
// for any other conversion, which the engine never passes to a formatter.
bool FormatLabelPattern(std::string_view pattern, int32_t value, std::string& out);

}  // namespace quillo
