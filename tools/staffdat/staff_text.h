#pragma once
// The staffdat tool's conversion: a UTF-8 text of credit lines to the
// engine's "staff.dat".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::staffdat {

// The longest line the roll shows, in Shift-JIS bytes, and the most names it reads.
constexpr size_t kMaxLineBytes = 79;
constexpr size_t kMaxNames = 200;

// The first line of `utf8` is the line the roll starts with, every further
// line a name (an empty line an empty name: a gap in the roll). Lines end in
// LF or CR LF; a UTF-8 byte order mark is skipped. Each line is written in
// Shift-JIS with its NUL, behind a 32-bit length for the first two records
// and a 16-bit length for the others. False, with `error` naming the line,
// for a line that has no Shift-JIS form or is too long, for more than 200
// names, or for a text without a name.
bool StaffFileFromText(std::string_view utf8, std::vector<uint8_t>& out, std::string& error);

}  // namespace quillo::staffdat
