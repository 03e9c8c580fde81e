// Reads any byte string as "quillo-settings.json": every value comes out
// within its range (the font file's name a path of at most 4 KiB), and what
// is written back reads as the same settings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/player_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quillo::PlayerSettings;
  PlayerSettings s = quillo::ParsePlayerSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  if (!within(s.music_volume, 0, 100) || !within(s.voice_volume, 0, 100) || !within(s.effects_volume, 0, 100) ||
      !within(s.window_scale, 0, 16) || !within(s.history_pages, quillo::kMinHistoryPages, quillo::kMaxHistoryPages) ||
      !within(s.auto_speed, quillo::kMinAutoSpeed, quillo::kMaxAutoSpeed) || s.auto_advance || s.font.size() > 4096 ||
      s.font.find('\0') != std::string::npos) {
    __builtin_trap();
  }
  if (!(quillo::ParsePlayerSettings(quillo::FormatPlayerSettings(s)) == s)) __builtin_trap();
  return 0;
}
