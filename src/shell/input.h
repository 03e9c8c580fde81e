#pragma once
// Mouse and keyboard input, routed by EngineMode.

#include <cstdint>

#include "core/engine.h"

namespace quillo {

void OnMouseMove(Engine& e, uint32_t lparam);
void OnLeftButtonDown(Engine& e, uint32_t wparam, uint32_t lparam);
// False when the platform's default handling should run instead.
bool OnRightButtonDown(Engine& e, uint32_t wparam, uint32_t lparam);
void OnRightButtonUp(Engine& e, uint32_t wparam, uint32_t lparam);
void OnKeyDown(Engine& e, uint32_t key);
void OnKeyUp(Engine& e, uint32_t key);
// The mouse wheel (our own addition): up opens the text history.
void OnMouseWheel(Engine& e, int32_t notches, uint32_t lparam);

}  // namespace quillo
