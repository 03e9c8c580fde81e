/*
 * Remembers which pages have been read, as a sorted list of 48-bit fingerprints kept in a file.
 * LoadReadMarks fills before from that file, and MarkStandingPageRead puts new marks into added.
 * WriteReadMarks merges the two and replaces the whole file. Both lists must stay sorted and share
 * no mark, because the binary searches, the merge and the delta encoding depend on it.
 */
#include "reading/read_marks.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/bytes.h"
#include "reader/script_file.h"

namespace quillo {
namespace {

constexpr uint8_t kMagic[4] = {'Q', 'R', 'D', 'M'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 12;
constexpr size_t kChecksumSize = 4;
// Six groups hold 42 bits, too few; seven hold 49.
constexpr size_t kMostGroups = 7;  // 48 bits in 7-bit groups
// New marks written together: a crash loses at most these.
constexpr int32_t kWriteEvery = 32;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Eight one-bit steps of the reflected CRC-32, worked out beforehand for each byte value.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t ReadMarksChecksum(std::span<const uint8_t> bytes) {
  // Starting from all ones makes leading zero bytes count; from 0 they would leave the checksum
  // unchanged.
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

namespace {

// Writes the low byte first whatever the machine's own byte order, so the file reads the same
// everywhere.
void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The caller makes sure that at + bytes lies within the input.
uint64_t GetLe(std::span<const uint8_t> in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t{in[at + static_cast<size_t>(i)]} << (8 * i);
  return v;
}

std::string MarksPath(const Engine& e) { return std::string(FieldText(e.settings.BaseDir)) + kReadMarksFileName; }

bool Contains(const std::vector<uint64_t>& sorted, uint64_t mark) {
  return std::binary_search(sorted.begin(), sorted.end(), mark);
}

}  // namespace

uint64_t PageFingerprint(std::string_view script_name, int32_t offset, std::span<const uint8_t> page) {
  // FNV-1a over the parts, then a finaliser that spreads every bit.
  uint64_t h = 0xCBF29CE484222325ull;
  auto add = [&h](uint8_t b) {
    h ^= b;
    h *= 0x100000001B3ull;
  };
  // Capital letters are folded, so the same script named in another case gives the same marks.
  for (char c : script_name) add(static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  // The zero ends the name, so its last bytes cannot be taken for part of the offset.
  add(0);
  for (int i = 0; i < 4; ++i) add(static_cast<uint8_t>(static_cast<uint32_t>(offset) >> (8 * i)));
  for (uint8_t b : page) add(b);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  // Dropping 16 of the 64 bits leaves the 48 that the file format allows.
  return h >> 16;
}

// The marks must be strictly ascending, since each is stored as its distance from the one before;
// DecodeReadMarks refuses a repeated mark.
std::vector<uint8_t> EncodeReadMarks(std::span<const uint64_t> marks) {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  PutLe(out, kVersion, 2);
  PutLe(out, 0, 2);
  PutLe(out, marks.size(), 4);
  uint64_t last = 0;
  for (uint64_t mark : marks) {
    uint64_t delta = mark - last;
    last = mark;
    // Low 7 bits go first, and the high bit says that more follow: a distance of 300 becomes 0xAC
    // 0x02. The loop runs at least once, so a first mark of 0 still takes a byte.
    do {
      uint8_t group = delta & 0x7F;
      delta >>= 7;
      out.push_back(delta != 0 ? group | 0x80 : group);
    } while (delta != 0);
  }
  // The checksum is computed before PutLe appends to out, so it covers the header and the marks
  // but not itself.
  PutLe(out, ReadMarksChecksum(out), 4);
  return out;
}

std::optional<std::vector<uint64_t>> DecodeReadMarks(std::span<const uint8_t> bytes) {
  // Has to come first, as the reads of the header and checksum below do not check the length.
  if (bytes.size() < kHeaderSize + kChecksumSize) return std::nullopt;
  if (!std::equal(kMagic, kMagic + 4, bytes.begin()) || GetLe(bytes, 4, 2) != kVersion || GetLe(bytes, 6, 2) != 0) {
    return std::nullopt;
  }
  size_t end = bytes.size() - kChecksumSize;
  if (GetLe(bytes, end, 4) != ReadMarksChecksum(bytes.first(end))) return std::nullopt;
  uint64_t count = GetLe(bytes, 8, 4);
  // Every mark takes at least one byte.
  if (count > kMaxReadMarks || count > end - kHeaderSize) return std::nullopt;
  std::vector<uint64_t> marks;
  // The count was held against the file's size above, so a wrong one cannot ask for a huge block.
  marks.reserve(static_cast<size_t>(count));
  size_t at = kHeaderSize;
  uint64_t last = 0;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t delta = 0;
    bool more = true;
    for (size_t g = 0; more; ++g) {
      if (g == kMostGroups || at == end) return std::nullopt;
      uint8_t b = bytes[at++];
      delta |= uint64_t{b & 0x7Fu} << (7 * g);
      more = (b & 0x80) != 0;
      // Without this, 0x85 0x00 would be read as 5, just like the single byte 0x05.
      if (!more && g > 0 && b == 0) return std::nullopt;  // a group too many: not as written
    }
    // Strictly ascending, each below 2^48.
    if ((i > 0 && delta == 0) || delta >= kReadMarkLimit - last) return std::nullopt;
    last += delta;
    marks.push_back(last);
  }
  // Bytes left over after the last mark mean that the count does not fit the data.
  if (at != end) return std::nullopt;
  return marks;
}

void LoadReadMarks(Engine& e) {
  ReadingState& r = e.reading;
  // Emptied before reading, so a file that is absent or damaged leaves no marks from an earlier
  // load.
  r.before.clear();
  r.added.clear();
  r.unwritten = 0;
  // A first start has none: the file is looked for before it is opened.
  std::vector<uint8_t> bytes;
  if (!e.platform.FileSize(MarksPath(e)) || !e.platform.ReadFile(MarksPath(e), "rb", bytes)) return;
  if (std::optional<std::vector<uint64_t>> marks = DecodeReadMarks(bytes)) {
    r.before = std::move(*marks);
  } else {
    e.platform.Note("ReadMarksDamaged", {Text("file", MarksPath(e))});
  }
}

void WriteReadMarks(Engine& e) {
  ReadingState& r = e.reading;
  if (r.unwritten == 0) return;
  std::vector<uint64_t> all;
  all.reserve(r.before.size() + r.added.size());
  // added takes only marks that are in neither list, so the merged list has no repeats.
  std::merge(r.before.begin(), r.before.end(), r.added.begin(), r.added.end(), std::back_inserter(all));
  std::vector<uint8_t> bytes = EncodeReadMarks(all);
  std::string path = MarksPath(e);
  // A file that cannot be written (a full disk, a read-only folder) is tried
  // again with the next new marks; the trace says so once.
  r.unwritten = 0;
  if (e.platform.ReplaceFile(path, bytes.data(), bytes.size()) == ReplaceResult::kReplaced) {
    e.platform.Note("ReadMarksWritten", {Int("marks", static_cast<int64_t>(all.size()))});
  } else if (!r.notKeptSaid) {
    r.notKeptSaid = true;
    e.platform.Note("ReadMarksNotKept", {Text("file", path)});
  }
}

std::optional<uint64_t> StandingPageMark(const Engine& e) {
  const ScriptState& s = e.script;
  if (!s.file.open) return std::nullopt;
  size_t size = s.file.data.size();
  // ScriptSeek keeps offsets past the end, so both ends of the page are brought within the data
  // before the span is made.
  size_t from = std::min(static_cast<size_t>(std::max(s.ResumeOffset, 0)), size);
  // A read position before the page's start gives an empty page.
  size_t to = std::clamp(static_cast<size_t>(ScriptTell(e)), from, size);
  std::span<const uint8_t> page(s.file.data.data() + from, to - from);
  return PageFingerprint(FieldText(s.CurrentScript), s.ResumeOffset, page);
}

bool IsRead(const Engine& e, uint64_t mark) {
  // The lists stay apart so that ReadBeforeThisRun can leave out pages first read in this run.
  return Contains(e.reading.before, mark) || Contains(e.reading.added, mark);
}

bool ReadBeforeThisRun(const Engine& e, uint64_t mark) { return Contains(e.reading.before, mark); }

void MarkStandingPageRead(Engine& e) {
  std::optional<uint64_t> mark = StandingPageMark(e);
  if (!mark || IsRead(e, *mark)) return;
  ReadingState& r = e.reading;
  // Inserting at the sorted position keeps added fit for the binary search and the merge.
  r.added.insert(std::upper_bound(r.added.begin(), r.added.end(), *mark), *mark);
  // With 31 unwritten marks this one makes 32 and the file is written; fewer wait for a direct
  // call of WriteReadMarks.
  if (++r.unwritten >= kWriteEvery) WriteReadMarks(e);
}

size_t ReadMarkCount(const Engine& e) { return e.reading.before.size() + e.reading.added.size(); }

}  // namespace quillo
