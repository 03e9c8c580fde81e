#pragma once
// The control commands' records: the loop mark and the one-level return.

#include <cstddef>
#include <cstdint>

namespace quillo {

constexpr size_t kPushedScriptSize = 128;

struct ControlState {
  int32_t LoopMarkSet = 0;
  int32_t LoopMark = 0;
  char PushedScript[kPushedScriptSize] = {};
};

}  // namespace quillo
