#pragma once
// The staff roll: the names of "staff.dat" scrolling up on timer 12.

#include <string_view>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

// Starts the roll; `by` names the command that asked for it.
void StartStaffRoll(Engine& e, std::string_view by);

// "Readystaff"
void Readystaff(Engine& e, const ScanResult& a);

// One step of the roll, on a tick of timer 12.
void StaffRollStep(Engine& e);

// Shut-down: stops the roll's timer, with its warning when the platform refuses.
void KillStaffRollTimerAtShutdown(Engine& e);

}  // namespace quillo
