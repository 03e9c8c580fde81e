#pragma once
// The open script file: opened whole, read line by line into LineBuf with the
// standard line reader's rules, positioned by byte offsets.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/engine.h"

namespace quillo {

// Opens `name` (mode "rb") as the script file, replacing the open one.
bool OpenScriptFile(Engine& e, std::string_view name);
void CloseScriptFile(Engine& e);

// Reads the next line into LineBuf: at most 127 bytes, stopping after the
// first LF, then a zero byte; a longer line is split and its rest read as the
// next line. False at the end of the file (or with no file open), and
// LineBuf is then left as it was.
bool ReadScriptLine(Engine& e);

// How many bytes the line reader takes as the line at `pos` of `data`: up
// to and including the first LF, at most 127 (kLineBufSize - 1); 0 at the end.
size_t LineLengthAt(std::span<const uint8_t> data, size_t pos);

// Reads lines up to and including the next one beginning with "}" (or to
// the end of the file): a block a command does not use.
void SkipBlock(Engine& e);

// The byte offset of the next line; 0 with no file open.
int32_t ScriptTell(const Engine& e);
// Moves to a byte offset from the start. An offset past the end is kept (the
// next read finds the end of the file); a negative one, or no open file,
// changes nothing and gives false.
bool ScriptSeek(Engine& e, int32_t offset);

// The text held in LineBuf, up to its terminating zero.
std::string_view LineText(const Engine& e);

// Going back to an earlier wait: the reader's records as they stood then,
// the script's bytes `data` (the command table stays the program's).
void RestoreScriptRecords(Engine& e, const ScriptState& then, const std::vector<uint8_t>& data);

}  // namespace quillo
