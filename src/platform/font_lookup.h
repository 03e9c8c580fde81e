#pragma once
// Finds the Japanese gothic the text is drawn in through fontconfig, or
// takes the font file the player chose.

#include <string>

namespace quillo {

// The fonts asked for by family, in this order; the first installed one is
// taken. Fixed-pitch gothics first (IPAGothic, whose metrics match the fonts
// the games were drawn with), then proportional ones; after them any font
// that covers Japanese (":lang=ja").
extern const char* const kJapaneseFontFamilies[];
extern const int kJapaneseFontFamilyCount;

struct FontChoice {
  std::string path;     // the font file; empty when none was found
  std::string family;   // its family as fontconfig names it (empty for a file without one)
  bool chosen = false;  // the player's own file (--font, the settings)
};

// The installed Japanese gothic, looked up once for the whole process.
FontChoice FindJapaneseFont();

// The font text is drawn in: the player's file when one was given with
// UseFontFile and it can be read as a font, else FindJapaneseFont().
FontChoice CurrentFont();
// The player's font file; empty goes back to the installed gothic. False
// (and the choice unchanged) when `path` is no font FreeType can open.
bool UseFontFile(const std::string& path);
// True when FreeType can open `path` as a font.
bool IsFontFile(const std::string& path);

// The one line --verbose says about the font.
std::string FontLine(const FontChoice& font);

// What the player is told when no Japanese font is installed.
extern const char kNoJapaneseFontMessage[];

}  // namespace quillo
