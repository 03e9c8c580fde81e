#include "reader/script_file.h"

#include <cstring>

namespace quillo {

bool OpenScriptFile(Engine& e, std::string_view name) {
  ScriptFile& f = e.script.file;
  f = ScriptFile{};
  if (!e.platform.ReadFile(name, "rb", f.data)) {
    f.data.clear();
    return false;
  }
  f.open = true;
  return true;
}

void CloseScriptFile(Engine& e) { e.script.file = ScriptFile{}; }

bool ReadScriptLine(Engine& e) {
  ScriptFile& f = e.script.file;
  if (!f.open || f.pos >= f.data.size()) return false;
  char* buf = e.script.LineBuf;
  size_t n = 0;
  while (n < kLineBufSize - 1 && f.pos < f.data.size()) {
    char c = static_cast<char>(f.data[f.pos++]);
    buf[n++] = c;
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return true;
}

void SkipBlock(Engine& e) {
  while (ReadScriptLine(e) && e.script.LineBuf[0] != '}') {
  }
}

int32_t ScriptTell(const Engine& e) {
  const ScriptFile& f = e.script.file;
  return f.open ? static_cast<int32_t>(f.pos) : 0;
}

bool ScriptSeek(Engine& e, int32_t offset) {
  ScriptFile& f = e.script.file;
  if (!f.open || offset < 0) return false;
  f.pos = static_cast<size_t>(offset);
  return true;
}

std::string_view LineText(const Engine& e) {
  return std::string_view(e.script.LineBuf, strnlen(e.script.LineBuf, kLineBufSize));
}

}  // namespace quillo
