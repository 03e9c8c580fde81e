#pragma once
// The program in its real window.

#include "app/options.h"

namespace quillo {

// Runs the game in the SDL window; returns the exit code.
int RunWindowed(const ProgramOptions& options);

}  // namespace quillo
