/*
 * Swaps the text of the running script while keeping the reader on the same line. PlaceOf turns an
 * old offset into a label, its occurrence and a count of lines, and OffsetOf finds that place in
 * the new text. ReplaceOpenScript translates the read position, LineStart and ResumeOffset first,
 * and touches the script state only when all checks have passed.
 */
#include "reader/reload.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/bytes.h"
#include "reader/labels.h"
#include "reader/script_file.h"

namespace quillo {
namespace {

// The label a line of `n` bytes at `pos` defines, as the table stores its
// name; nothing for a line that is no label.
std::optional<std::string> LabelAt(const std::vector<uint8_t>& data, size_t pos, size_t n) {
  if (n == 0 || data[pos] != ':') return std::nullopt;
  char line[kLineBufSize] = {};
  // The copy stops at 127 bytes, so the zero-filled buffer stays terminated.
  std::memcpy(line, data.data() + pos, std::min(n, kLineBufSize - 1));
  char name[kLabelNameSize];
  LabelNameOf(line, name);
  return std::string(name);
}

int LabelCount(const std::vector<uint8_t>& data) {
  int count = 0;
  for (size_t pos = 0, n; (n = LineLengthAt(data, pos)) != 0; pos += n) {
    if (LabelAt(data, pos, n)) ++count;
  }
  return count;
}

}  // namespace

LinePlace PlaceOf(const std::vector<uint8_t>& data, int32_t offset) {
  LinePlace place;
  std::map<std::string, int> seen;
  size_t target = static_cast<size_t>(std::max(offset, 0));
  size_t pos = 0;
  while (pos < target) {
    size_t n = LineLengthAt(data, pos);
    if (n == 0 || pos + n > target) break;
    std::optional<std::string> label = LabelAt(data, pos, n);
    pos += n;
    ++place.lines;
    if (label) place = LinePlace{*label, seen[*label]++, 0, 0};
  }
  place.rest = static_cast<int32_t>(target - pos);
  return place;
}

int32_t OffsetOf(const std::vector<uint8_t>& data, const LinePlace& place) {
  size_t pos = 0;
  if (!place.label.empty()) {
    int seen = 0;
    bool found = false;
    for (size_t n; !found && (n = LineLengthAt(data, pos)) != 0;) {
      std::optional<std::string> label = LabelAt(data, pos, n);
      pos += n;
      // The && order makes seen count only labels of this name; pos is already past the label
      // line, where the line count starts.
      found = label && *label == place.label && seen++ == place.occurrence;
    }
    if (!found) return -1;
  }
  for (int32_t i = 0; i < place.lines; ++i) {
    size_t n = LineLengthAt(data, pos);
    if (n == 0) return -1;
    pos += n;
  }
  // The line may have become shorter, so rest is cut to its new length.
  pos += std::min(static_cast<size_t>(place.rest), LineLengthAt(data, pos));
  return static_cast<int32_t>(pos);
}

ScriptReload ReplaceOpenScript(Engine& e, std::vector<uint8_t> data) {
  ScriptState& s = e.script;
  ScriptReload r;
  const std::vector<uint8_t>& old = s.file.data;
  r.place = PlaceOf(old, ScriptTell(e));
  if (!s.file.open) {
    r.why = "no script is open";
    return r;
  }
  if (data == old) {
    r.ok = true;
    return r;
  }
  int32_t* places[] = {&s.LineStart, &s.ResumeOffset};
  int32_t moved[2] = {};
  int32_t pos = OffsetOf(data, r.place);
  for (int i = 0; i < 2 && pos >= 0; ++i) {
    // A place past the old text's end (one an earlier script left) stays.
    if (*places[i] < 0 || static_cast<size_t>(*places[i]) > old.size()) {
      moved[i] = *places[i];
      continue;
    }
    LinePlace p = PlaceOf(old, *places[i]);
    moved[i] = OffsetOf(data, p);
    // Keeps the place that failed, since the message below is chosen by its label.
    if (moved[i] < 0) r.place = p;
    if (moved[i] < 0) pos = -1;
  }
  if (pos < 0) {
    r.why = r.place.label.empty() ? "the script has fewer lines before its first label"
                                  : "no such label with as many lines after it";
    return r;
  }
  // BuildLabelTable ends the program on reaching 1000 labels, so at most 999 are accepted here.
  if (LabelCount(data) >= kLabelCapacity) {
    r.why = "the script has more labels than the table holds";
    return r;
  }
  char line[kLineBufSize];
  std::memcpy(line, s.LineBuf, sizeof line);
  // From here old refers to the new text, so the offsets had to be worked out before.
  s.file.data = std::move(data);
  ClearLabelTable(e);
  BuildLabelTable(e);
  std::memcpy(s.LineBuf, line, sizeof line);
  // Has to follow BuildLabelTable, which leaves the position at 0.
  ScriptSeek(e, pos);
  s.LineStart = moved[0];
  s.ResumeOffset = moved[1];
  r.ok = r.changed = true;
  return r;
}

}  // namespace quillo
