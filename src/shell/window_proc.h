#pragma once
// The window procedure: every message the platform delivers arrives here and
// is handed to the subsystem that owns the work.

#include <cstdint>
#include <optional>

#include "core/engine.h"
#include "platform/message.h"

namespace quillo {

// The message's result, or nothing for the platform's default handling.
std::optional<int32_t> WindowProc(Engine& e, const Message& m);

// A timer tick, routed by its id while EventBusy is clear.
void OnTimer(Engine& e, uint32_t id);

}  // namespace quillo
