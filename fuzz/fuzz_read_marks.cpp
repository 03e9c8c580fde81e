// Reads any byte string as "quillo-read.dat": a file the reader takes
// holds at most kMaxReadMarks marks, each below 2^48, in ascending order,
// and writing them gives back the very bytes read (so what is written reads
// back the same); a file it refuses gives no marks at all.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "reading/read_marks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  std::optional<std::vector<uint64_t>> marks = quillo::DecodeReadMarks(bytes);
  if (!marks) return 0;
  if (marks->size() > quillo::kMaxReadMarks) __builtin_trap();
  for (size_t i = 0; i < marks->size(); ++i) {
    if ((*marks)[i] >= quillo::kReadMarkLimit) __builtin_trap();
    if (i > 0 && (*marks)[i] <= (*marks)[i - 1]) __builtin_trap();
  }
  std::vector<uint8_t> again = quillo::EncodeReadMarks(*marks);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
  if (quillo::DecodeReadMarks(again) != marks) __builtin_trap();
  return 0;
}
