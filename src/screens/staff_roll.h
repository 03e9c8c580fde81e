#pragma once
// The staff roll: the names of "staff.dat" scrolling up on timer 12, white
// on black, while the script waits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

constexpr char kStaffFile[] = "staff.dat";

// Starts the roll; `by` names the command that asked for it.
void StartStaffRoll(Engine& e, std::string_view by);

// "Readystaff"
void Readystaff(Engine& e, const ScanResult& a);

// One step of the roll, on a tick of timer 12.
void StaffRollStep(Engine& e);

// Shut-down: stops the roll's timer, with its warning when the platform refuses.
void KillStaffRollTimerAtShutdown(Engine& e);

// "staff.dat" read: the first line on screen and up to 200 names. Each
// record's bytes are a Shift-JIS text ending in its NUL; a text keeps at
// most its first 79 bytes.
struct StaffList {
  enum class Status : uint8_t {
    Ok,
    NoTitle,  // the first record is not all there
    NoName,   // the first record is, the first name is not
  };
  Status status = Status::NoTitle;
  std::string title;
  std::vector<std::string> names;
};
StaffList ReadStaffList(const uint8_t* data, size_t size);

// Where a line of `bytes` bytes starts: centred for 8 pixels a byte, less 4.
constexpr int32_t StaffLineX(size_t bytes) { return (640 - 8 * static_cast<int32_t>(bytes)) / 2 - 4; }

}  // namespace quillo
