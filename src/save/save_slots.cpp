#include "save/save_slots.h"

#include "core/diagnostics.h"

namespace quillo {

void ClearSlotMarks(Engine& e) {
  for (int32_t& m : e.save.SlotMissing) m = 0;
}

void SaveCommand(Engine& e, int) { NotImplemented(e, "SaveCommand"); }
void LoadSlot(Engine& e, int) { NotImplemented(e, "LoadSlot"); }
void LoadData(Engine& e, const ScanResult&) { NotImplemented(e, "LoadData"); }

}  // namespace quillo
