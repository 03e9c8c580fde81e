#include "screens/staff_roll.h"

#include "shell/diagnostics.h"

namespace quillo {

void StartStaffRoll(Engine& e, std::string_view by) {
  e.platform.Note("StaffRoll", {Text("by", by)});
  NotImplemented(e, "Readystaff");
}

void Readystaff(Engine& e, const ScanResult&) { StartStaffRoll(e, "Readystaff"); }

}  // namespace quillo
