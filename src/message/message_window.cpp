#include "message/message_window.h"

#include "shell/diagnostics.h"

namespace quillo {

void RedrawMessageWindow(Engine& e) { NotImplemented(e, "RedrawMessageWindow"); }

}  // namespace quillo
