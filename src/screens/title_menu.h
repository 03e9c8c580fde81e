#pragma once
// The title menu: the top screen, the scenario start, load and bonus
// screens (modes 1-4).

#include <cstdint>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

// The input codes the screens' handlers take.
constexpr uint32_t kClickEvent = 0x202;
constexpr uint32_t kBackEvent = 0x205;

void MainMenu(Engine& e, const ScanResult& a);

// A title screen's handler: `code` kClickEvent a click, kBackEvent back.
void TitleScreenEvent(Engine& e, uint32_t code, uint32_t wparam, uint32_t lparam);

}  // namespace quillo
