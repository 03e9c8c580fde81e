#pragma once
// SDL's key codes as the old platform's virtual-key codes.

#include <cstdint>

namespace quillo {

// The virtual-key code for an SDL keycode, or 0 for a key the engine never sees.
uint32_t VirtualKeyFor(int32_t sdl_keycode);

}  // namespace quillo
