#pragma once
// The command line's start anywhere (--warp): the script and label checked
// against the game folder before anything opens.

#include <string>

#include "shell/records.h"

namespace quillo {

// Completes `warp` from the game folder `root` (empty: the current folder):
// the scenario of a title menu script, and for a label inside a scenario the
// mode the nearest SetMode line above it sets. Empty when the game can start
// there, or what is wrong in the words the author reads.
std::string CheckWarp(const std::string& root, WarpRequest& warp);

}  // namespace quillo
