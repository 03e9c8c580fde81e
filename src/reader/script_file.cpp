/*
 * Holds the script as one block of bytes and hands it out line by line through LineBuf.
 * LineLengthAt alone decides where a line ends, so code that measures lines without reading them
 * agrees with ReadScriptLine.
 */
#include "reader/script_file.h"

#include <cstring>

namespace quillo {

bool OpenScriptFile(Engine& e, std::string_view name) {
  ScriptFile& f = e.script.file;
  // The old script is dropped before the read, so a failure leaves no script open.
  f = ScriptFile{};
  if (!e.platform.ReadFile(name, "rb", f.data)) {
    f.data.clear();
    return false;
  }
  f.open = true;
  return true;
}

void CloseScriptFile(Engine& e) { e.script.file = ScriptFile{}; }

size_t LineLengthAt(std::span<const uint8_t> data, size_t pos) {
  size_t n = 0;
  // A 200-byte line comes out as 127 bytes and then 73.
  while (n < kLineBufSize - 1 && pos + n < data.size()) {
    if (data[pos + n++] == '\n') break;
  }
  return n;
}

bool ReadScriptLine(Engine& e) {
  ScriptFile& f = e.script.file;
  if (!f.open || f.pos >= f.data.size()) return false;
  size_t n = LineLengthAt(f.data, f.pos);
  std::memcpy(e.script.LineBuf, f.data.data() + f.pos, n);
  e.script.LineBuf[n] = '\0';
  f.pos += n;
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

void RestoreScriptRecords(Engine& e, const ScriptState& then, const std::vector<uint8_t>& data) {
  const CommandSet* commands = e.script.commands;
  // Assigning then replaces the whole record, file bytes included, so the bytes are set aside
  // first and copied from data only when they differ.
  std::vector<uint8_t> bytes = std::move(e.script.file.data);
  if (bytes != data) bytes = data;
  e.script = then;
  e.script.file.data = std::move(bytes);
  e.script.commands = commands;
}

}  // namespace quillo
