#pragma once
// The name input: the hero's name typed on the kana screen (mode 13).

#include <cstdint>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

void InputName(Engine& e, const ScanResult& a);

// The name input's handler: `code` 0x202 a click, 0x205 back.
void NameInputEvent(Engine& e, uint32_t code, uint32_t wparam, uint32_t lparam);

}  // namespace quillo
