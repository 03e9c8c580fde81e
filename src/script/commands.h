#pragma once
// The command table, in dispatch order.

#include <span>

#include "script/dispatcher.h"

namespace quillo {

std::span<const Command> CommandTable();

}  // namespace quillo
