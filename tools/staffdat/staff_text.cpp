/*
 * Builds the whole staff file in memory as a run of length-prefixed, NUL-ended records. The text
 * is cut into lines first, so that their number is checked before a record is made. The lines are
 * then converted, measured and appended in order, and the first one that fails ends the work.
 */
#include "staff_text.h"

#include "platform/codec.h"

namespace quillo::staffdat {
namespace {

// Lowest byte first: 80 in two bytes is 50 00 in hex.
void PutLength(std::vector<uint8_t>& out, size_t n, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

// The views point into `text`, which must outlive them. A line end at the very end adds no empty
// line: "A\n\nB\n" gives A, an empty line and B.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

bool StaffFileFromText(std::string_view utf8, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  std::vector<std::string_view> lines = Lines(utf8);
  if (lines.size() < 2) {
    error = "the first line and at least one name are needed";
    return false;
  }
  if (lines.size() - 1 > kMaxNames) {
    error = "line " + std::to_string(kMaxNames + 2) + ": more than " + std::to_string(kMaxNames) +
            " names; the roll reads no more";
    return false;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string where = "line " + std::to_string(i + 1) + ": ";
    std::string sjis;
    if (!Utf8ToSjis(lines[i], sjis)) {
      error = where + "a character here has no Shift-JIS form";
      return false;
    }
    if (sjis.size() > kMaxLineBytes) {
      error = where + std::to_string(sjis.size()) + " bytes in Shift-JIS; the roll shows at most " +
              std::to_string(kMaxLineBytes);
      return false;
    }
    // The length counts the NUL, so an empty line has length 1.
    PutLength(out, sjis.size() + 1, i < 2 ? 4 : 2);
    out.insert(out.end(), sjis.begin(), sjis.end());
    out.push_back(0);
  }
  return true;
}

}  // namespace quillo::staffdat
