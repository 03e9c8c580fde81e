#pragma once
// Finds the installed Japanese gothic font through fontconfig.

#include <string>

namespace quillo {

// The file of a font that covers Japanese (asked for as ":lang=ja" with a
// sans-serif family), or empty when none is installed. Looked up once.
std::string FindJapaneseFont();

// What the player is told when no Japanese font is installed.
extern const char kNoJapaneseFontMessage[];

}  // namespace quillo
