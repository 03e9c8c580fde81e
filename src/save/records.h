#pragma once
// The save slots' records: the load's bookkeeping of missing slots (not
// saved, kept from start-up to the end of the run).

#include <cstddef>
#include <cstdint>

namespace quillo {

constexpr int kSaveSlots = 5;
// A save file is exactly this long: twelve blocks, no header, no checksum.
constexpr size_t kSaveFileSize = 6042;

struct SaveState {
  int32_t SlotMissing[kSaveSlots] = {};  // set when a load found the slot's file missing; never cleared
  int16_t LastMissingSlot = -1;          // the slot of the latest missing-slot message
};

}  // namespace quillo
