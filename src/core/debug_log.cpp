/*
 * Keeps the log's handle in e.core.DebugLog, where 0 means closed and turns writing and closing
 * into no-ops.
 */
#include "core/debug_log.h"

#include <string>

#include "core/bytes.h"

namespace quillo {

void OpenDebugLog(Engine& e) {
  e.core.DebugLog = e.platform.OpenTextFile(std::string(FieldText(e.settings.BaseDir)) + kDebugLogName, "wt");
}

void CloseDebugLog(Engine& e) {
  if (e.core.DebugLog != 0) e.platform.CloseTextFile(e.core.DebugLog);
  // Forgotten so that a second close does nothing.
  e.core.DebugLog = 0;
}

void DebugLog(Engine& e, std::string_view line) {
  if (e.core.DebugLog != 0) e.platform.WriteTextFile(e.core.DebugLog, line);
}

}  // namespace quillo
