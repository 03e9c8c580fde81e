#pragma once
// How long a Standard MIDI File plays: up to its last event, by its tempo map.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quillo {

// Seconds from the start to the last event of any track; nothing when the
// bytes are no MIDI file.
std::optional<double> MidiDuration(const uint8_t* data, size_t size);

}  // namespace quillo
