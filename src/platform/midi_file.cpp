/*
 * Works out a MIDI file's playing time without playing it. MidiDuration checks the header and
 * walks the track chunks; ReadTrack steps through each one's events, using Reader for
 * bounds-checked access. The tracks share one latest tick and one tempo map, since a tempo change
 * in one track governs them all. Only when the tracks are read are ticks turned into seconds.
 */
#include "platform/midi_file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace quillo {
namespace {

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Byte(uint8_t& b) {
    if (i_ >= n_) return false;
    b = p_[i_++];
    return true;
  }
  // Seven bits a byte, high bit set on all but the last: 0x81 0x48 gives (1 << 7) | 0x48 = 200.
  bool Var(uint32_t& v) {  // a variable-length quantity, at most four bytes
    v = 0;
    for (int k = 0; k < 4; ++k) {
      uint8_t b;
      if (!Byte(b)) return false;
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Skip(size_t n) {
    // Compared with what is left, because i_ + n could wrap around.
    if (n > n_ - i_) return false;
    i_ += n;
    return true;
  }
  bool at_end() const { return i_ >= n_; }
  const uint8_t* here() const { return p_ + i_; }
  size_t left() const { return n_ - i_; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t i_ = 0;
};

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The ticks of a track's last event, and its tempo changes (tick -> us per beat).
bool ReadTrack(const uint8_t* data, size_t size, uint64_t& last_tick, std::map<uint64_t, uint32_t>& tempos) {
  Reader r(data, size);
  uint64_t tick = 0;
  uint8_t status = 0;
  while (!r.at_end()) {
    uint32_t delta;
    if (!r.Var(delta)) return false;
    tick += delta;
    uint8_t b;
    if (!r.Byte(b)) return false;
    if (b == 0xFF) {  // meta event
      uint8_t type;
      uint32_t length;
      if (!r.Byte(type) || !r.Var(length) || length > r.left()) return false;
      if (type == 0x51 && length == 3) {
        const uint8_t* t = r.here();
        // Ticks count from the track's start, so changes from different tracks sort together; at
        // an equal tick the one read last wins.
        tempos[tick] = (uint32_t{t[0]} << 16) | (uint32_t{t[1]} << 8) | t[2];
      }
      r.Skip(length);
      last_tick = std::max(last_tick, tick);
      if (type == 0x2F) return true;  // end of track
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {  // system exclusive
      uint32_t length;
      if (!r.Var(length) || !r.Skip(length)) return false;
      last_tick = std::max(last_tick, tick);
      continue;
    }
    int data_bytes;
    if (b & 0x80) {
      status = b;
      data_bytes = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
    } else {
      if (!status) return false;  // running status without a status
      // Here b is already the first data byte, hence one fewer to skip: 1 after status 0x90, 0
      // after 0xC0.
      data_bytes = (((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2) - 1;
    }
    if (!r.Skip(static_cast<size_t>(data_bytes))) return false;
    last_tick = std::max(last_tick, tick);
  }
  return true;
}

}  // namespace

std::optional<double> MidiDuration(const uint8_t* data, size_t size) {
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0 || Be32(data + 4) < 6) return std::nullopt;
  uint16_t tracks = static_cast<uint16_t>(data[10] << 8 | data[11]);
  uint16_t division = static_cast<uint16_t>(data[12] << 8 | data[13]);
  if (division == 0 || (division & 0x8000)) return std::nullopt;  // SMPTE time is not used by these games
  size_t at = 8 + Be32(data + 4);
  uint64_t last_tick = 0;
  std::map<uint64_t, uint32_t> tempos;
  for (uint16_t t = 0; t < tracks && at + 8 <= size; ++t) {
    uint32_t length = Be32(data + at + 4);
    if (std::memcmp(data + at, "MTrk", 4) != 0 || length > size - at - 8) break;
    // The result is not looked at: a track that breaks off still counts up to its last complete
    // event.
    ReadTrack(data + at + 8, length, last_tick, tempos);
    at += 8 + length;
  }
  // Ticks to seconds through the tempo map (120 beats a minute until told).
  double seconds = 0;
  uint64_t tick = 0;
  uint32_t tempo = 500000;
  for (const auto& [change, us] : tempos) {
    // A change at or after the last event cannot alter the length.
    if (change >= last_tick) break;
    // Each stretch runs at the tempo in force before the change. With division 480 and tempo
    // 500000, 960 ticks make 960 * 500000 / 1e6 / 480 = 1 second.
    seconds += static_cast<double>(change - tick) * tempo / 1e6 / division;
    tick = change;
    tempo = us;
  }
  seconds += static_cast<double>(last_tick - tick) * tempo / 1e6 / division;
  return seconds;
}

}  // namespace quillo
