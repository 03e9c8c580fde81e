#pragma once
// The reading room's records: the read marks (every page the player has
// seen, across runs, kept in quillo-read.dat beside config.qlx) and
// skipping read text.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

struct ReadingState {
  // The marks, each a page's 48-bit fingerprint (reading/read_marks.h), sorted.
  std::vector<uint64_t> before;  // read from the file at start-up: pages read in earlier runs
  std::vector<uint64_t> added;   // pages first read in this run
  int32_t unwritten = 0;         // marks added since the file was last written
  bool notKeptSaid = false;      // the player was told the file cannot be written

  bool skipping = false;   // skipping read text is on
  bool held = false;       // the controller's left trigger is held: skipping goes on after each stop
  uint32_t boxesSeen = 0;  // the message boxes shown (core.MessageBoxes) when skipping began
};

}  // namespace quillo
