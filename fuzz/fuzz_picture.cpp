// Decodes any byte string as an X256 picture file and converts it for display.

#include <cstddef>
#include <cstdint>

#include "graphics/x256.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quillo::X256Decoded d = quillo::DecodeX256(data, size);
  if (d.status != quillo::X256Status::HeaderRejected) {
    quillo::Surface s = quillo::ToSurface(d.picture);
    if (s.pixels.size() != d.picture.pixels.size()) __builtin_trap();
    // The loader the engine uses gives the same picture.
    quillo::X256Loaded l = quillo::LoadX256(data, size);
    if (l.status != d.status || l.surface.pixels != s.pixels) __builtin_trap();
  }
  return 0;
}
