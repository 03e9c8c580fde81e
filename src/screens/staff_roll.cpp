#include "screens/staff_roll.h"

#include "core/diagnostics.h"
#include "resources/texts.h"

namespace quillo {

void StartStaffRoll(Engine& e, std::string_view by) {
  e.platform.Note("StaffRoll", {Text("by", by)});
  NotImplemented(e, "Readystaff");
}

void Readystaff(Engine& e, const ScanResult&) { StartStaffRoll(e, "Readystaff"); }

void StaffRollStep(Engine& e) { NotImplemented(e, "StaffRollStep"); }

void KillStaffRollTimerAtShutdown(Engine& e) {
  KillTimerAtShutdown(e, e.staff.SCROLLTIMER, texts::kScrollNotKilled);
}

}  // namespace quillo
