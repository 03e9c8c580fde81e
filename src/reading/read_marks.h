#pragma once
// The read marks: every page whose click wait has ended, remembered across
// runs in "quillo-read.dat" under BaseDir.
//
// A page is known by a 48-bit fingerprint of the script file's name (in any
// letter case), the byte offset of the page's first line and the page's own
// bytes up to its wait, so a changed script loses only the marks of the
// pages that moved or changed, and never marks another page.
//
// The file: "QRDM", the version (2 bytes, 1), two zero bytes, the count of
// marks (4 bytes), the marks in ascending order, each as its distance from
// the one before (the first from 0) in 7-bit groups, low group first, the
// top bit set on all but the last; then the CRC-32 of every byte before it
// (4 bytes). All numbers are little-endian. A million marks take about 4 MiB.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/engine.h"

namespace quillo {

constexpr char kReadMarksFileName[] = "quillo-read.dat";
// The most marks a file may hold; a file that says more is damaged.
constexpr uint32_t kMaxReadMarks = 1u << 22;
// Marks are 48-bit.
constexpr uint64_t kReadMarkLimit = uint64_t{1} << 48;

// The fingerprint of a page of the script `script_name` that starts at
// `offset` and whose text up to its wait is `page`.
uint64_t PageFingerprint(std::string_view script_name, int32_t offset, std::span<const uint8_t> page);

// The CRC-32 (the zip file's) the file ends in.
uint32_t ReadMarksChecksum(std::span<const uint8_t> bytes);
// The file's bytes for `marks` (ascending, distinct, each below 2^48).
std::vector<uint8_t> EncodeReadMarks(std::span<const uint64_t> marks);
// The marks a file holds; nothing when it is damaged, truncated or no read
// marks file at all.
std::optional<std::vector<uint64_t>> DecodeReadMarks(std::span<const uint8_t> bytes);

// Start-up: the marks of earlier runs, from the file (a missing or damaged
// one gives none; a damaged one is replaced whole at the next write).
void LoadReadMarks(Engine& e);
// Writes the file when marks were added since it was last written: at
// shut-down, when the title shows again and after every few new marks.
void WriteReadMarks(Engine& e);

// The fingerprint of the page whose wait begins or stands now: the open
// script, from the resume offset up to the line after the wait. Nothing
// with no script open.
std::optional<uint64_t> StandingPageMark(const Engine& e);
// Whether a page was read, in this run or before it; and before it alone.
bool IsRead(const Engine& e, uint64_t mark);
bool ReadBeforeThisRun(const Engine& e, uint64_t mark);
// The standing page has been read: its click wait ends.
void MarkStandingPageRead(Engine& e);
// The marks known, of earlier runs and this one.
size_t ReadMarkCount(const Engine& e);

}  // namespace quillo
