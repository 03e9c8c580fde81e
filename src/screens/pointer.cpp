#include "screens/pointer.h"

#include "core/diagnostics.h"

namespace quillo {

void SetPointerShown(Engine& e, bool shown) { e.cursor.CursorShown = shown ? 1 : 0; }
void MoveProgramPointer(Engine& e, int, int) { NotImplemented(e, "MoveProgramPointer"); }
void RedrawProgramPointer(Engine& e) { NotImplemented(e, "RedrawProgramPointer"); }
void PointerTimerStep(Engine& e) { NotImplemented(e, "MouseTimerStep"); }

void ClickIndicatorStep(Engine& e) { NotImplemented(e, "ClickIndicatorStep"); }
void EraseClickIndicator(Engine& e) { NotImplemented(e, "EraseClickIndicator"); }

}  // namespace quillo
