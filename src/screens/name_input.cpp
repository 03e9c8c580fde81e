#include "screens/name_input.h"

#include "core/diagnostics.h"

namespace quillo {

void InputName(Engine& e, const ScanResult&) { NotImplemented(e, "InputName"); }

void NameInputEvent(Engine& e, uint32_t, uint32_t, uint32_t) { NotImplemented(e, "NameInputEvent"); }

}  // namespace quillo
