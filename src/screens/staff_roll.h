#pragma once
// The staff roll.

#include <string_view>

#include "script/scan.h"
#include "shell/engine.h"

namespace quillo {

// Starts the roll; `by` names the command that asked for it.
void StartStaffRoll(Engine& e, std::string_view by);

// "Readystaff"
void Readystaff(Engine& e, const ScanResult& a);

}  // namespace quillo
