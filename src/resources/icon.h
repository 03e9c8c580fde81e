#pragma once
// The program's icon: a quill on an ink-blue disc, drawn by code.

#include "platform/platform.h"

namespace quillo {

const Icon& ProgramIcon();

}  // namespace quillo
