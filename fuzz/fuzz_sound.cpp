// Reads any byte string as a MIDI file for its length, and as a media
// command string.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/media.h"
#include "platform/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (std::optional<double> seconds = quillo::MidiDuration(data, size)) {
    if (!(*seconds >= 0) || std::isnan(*seconds)) __builtin_trap();
  }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  quillo::MediaRequest r = quillo::ParseMediaCommand(text, "C:\\game");
  if (r.verb != quillo::MediaRequest::Verb::Unknown && r.key.empty()) __builtin_trap();
  return 0;
}
