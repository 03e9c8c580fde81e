// Reads any byte string as "staff.dat": the list never holds more than the
// store, a text never more than its field, and a failed read gives no names.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "screens/staff_roll.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quillo::StaffList;
  StaffList list = quillo::ReadStaffList(data, size);
  if (list.names.size() > static_cast<size_t>(quillo::kStaffNameCapacity)) __builtin_trap();
  if ((list.status == StaffList::Status::Ok) != !list.names.empty()) __builtin_trap();
  if (list.status == StaffList::Status::NoTitle && !list.title.empty()) __builtin_trap();
  auto fits = [](const std::string& text) {
    return text.size() < quillo::kStaffTextSize && std::memchr(text.data(), 0, text.size()) == nullptr &&
           quillo::StaffLineX(text.size()) >= 0;
  };
  if (!fits(list.title)) __builtin_trap();
  for (const std::string& name : list.names) {
    if (!fits(name)) __builtin_trap();
  }
  return 0;
}
