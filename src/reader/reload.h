#pragma once
// Reading the open script again while it runs: its bytes and label table
// replaced, every place the reader keeps moved to the same line of the new
// text.

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine.h"

namespace quillo {

// Where a place of the script stands, counted from a label: the label's name
// as the table stores it (empty: the start of the file), which of the labels
// of that name it is, and the lines after it.
struct LinePlace {
  std::string label;
  int occurrence = 0;
  int32_t lines = 0;
  int32_t rest = 0;  // bytes into the line, for a place inside one
};

// The place of byte `offset` of `data`: the last label line at or before it,
// and the lines the reader reads from there up to it.
LinePlace PlaceOf(const std::vector<uint8_t>& data, int32_t offset);

// The byte offset of `place` in `data`; -1 when its label is not there or
// the text after it is shorter than its lines.
int32_t OffsetOf(const std::vector<uint8_t>& data, const LinePlace& place);

struct ScriptReload {
  bool ok = false;
  std::string why;       // when not: what could not be found
  LinePlace place;       // the read position's place
  bool changed = false;  // the bytes differed
};

// Replaces the open script's bytes with `data`, when every place the reader
// keeps (the read position, the line's start, the place a load or Pop
// resumes at) is found in it: the labels are read from the new text and the
// places moved. Otherwise nothing changes and `why` names what was missing.
ScriptReload ReplaceOpenScript(Engine& e, std::vector<uint8_t> data);

}  // namespace quillo
