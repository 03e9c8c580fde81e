#pragma once
// The configuration file BaseDir + "config.qlx": 818 bytes, little-endian,
// no header: EndFlags (10), LookFlags (800), MusicOn (4), MsgWait (4).

#include <cstddef>

#include "core/engine.h"

namespace quillo {

constexpr size_t kConfigSize = 818;
constexpr char kConfigName[] = "config.qlx";

// Reads the file into the records; a shorter file fills only what it holds.
// False when it does not open.
bool ReadConfig(Engine& e);
// Writes the whole file, replacing the old one at once; false on failure.
bool WriteConfig(Engine& e);

}  // namespace quillo
