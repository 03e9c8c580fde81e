#pragma once
// The save slots' records.

#include <cstdint>

namespace quillo {

constexpr int kSaveSlots = 5;

struct SaveState {
  int32_t SlotMissing[kSaveSlots] = {};  // the missing-save-slot marks
};

}  // namespace quillo
