#include "platform/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace quillo {

const char kNoJapaneseFontMessage[] =
    "quillo: no Japanese font is installed; install the Debian package fonts-ipafont-gothic "
    "(apt-get install fonts-ipafont-gothic)";

const char* const kJapaneseFontFamilies[] = {
    // Fixed pitch: every half-width character half as wide as a full-width one.
    "IPAGothic",
    "TakaoGothic",
    "VL Gothic",
    "Noto Sans Mono CJK JP",
    "Source Han Code JP",
    "M+ 1m",
    // Proportional Latin letters, Japanese in full-width cells.
    "IPAexGothic",
    "TakaoExGothic",
    "Noto Sans CJK JP",
    "Source Han Sans JP",
    "IPAPGothic",
    "VL PGothic",
};
const int kJapaneseFontFamilyCount = static_cast<int>(sizeof kJapaneseFontFamilies / sizeof kJapaneseFontFamilies[0]);

namespace {

const FcChar8* Fc(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

bool CoversJapanese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
         FcLangSetHasLang(langs, Fc("ja")) == FcLangEqual;
}

bool HasFamily(FcPattern* font, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, Fc(family)) == 0) return true;
  }
  return false;
}

// The best match for a regular font of `family` that covers Japanese; kept
// when it does cover Japanese and, when `exact`, is of that family (a match
// is only fontconfig's best effort). The family is added as it is, not
// parsed: in a font name "sans-serif" would be the family "sans".
FontChoice Match(FcConfig* config, const char* family, bool exact) {
  FontChoice choice;
  FcPattern* pattern = FcNameParse(Fc(":lang=ja:style=Regular"));
  if (!pattern) return choice;
  FcPatternAddString(pattern, FC_FAMILY, Fc(family));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    if (CoversJapanese(match) && (!exact || HasFamily(match, family)) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      choice.path = reinterpret_cast<const char*>(file);
      if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
        choice.family = reinterpret_cast<const char*>(name);
      }
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return choice;
}

FontChoice LookUpJapaneseFont() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  FontChoice choice;
  for (int i = 0; i < kJapaneseFontFamilyCount && choice.path.empty(); ++i) {
    choice = Match(config, kJapaneseFontFamilies[i], true);
  }
  if (choice.path.empty()) choice = Match(config, "monospace", false);
  if (choice.path.empty()) choice = Match(config, "sans-serif", false);
  FcConfigDestroy(config);
  return choice;
}

// The family FreeType reads from the file itself.
std::string FamilyOf(const std::string& path) {
  std::string family;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return family;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
    if (face->family_name) family = face->family_name;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return family;
}

std::mutex& ChoiceMutex() {
  static std::mutex m;
  return m;
}
FontChoice& PlayersFont() {
  static FontChoice font;
  return font;
}

}  // namespace

// Reading fontconfig's configuration and cache takes tens of milliseconds:
// it is done once for the whole process, whoever asks first.
FontChoice FindJapaneseFont() {
  static const FontChoice font = LookUpJapaneseFont();
  return font;
}

bool IsFontFile(const std::string& path) {
  if (path.empty()) return false;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool ok = FT_New_Face(library, path.c_str(), 0, &face) == 0;
  if (ok) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return ok;
}

bool UseFontFile(const std::string& path) {
  if (path.empty()) {
    std::lock_guard<std::mutex> lock(ChoiceMutex());
    PlayersFont() = FontChoice{};
    return true;
  }
  {
    std::lock_guard<std::mutex> lock(ChoiceMutex());
    if (PlayersFont().path == path) return true;
  }
  if (!IsFontFile(path)) return false;
  FontChoice font{path, FamilyOf(path), true};
  std::lock_guard<std::mutex> lock(ChoiceMutex());
  PlayersFont() = font;
  return true;
}

FontChoice CurrentFont() {
  {
    std::lock_guard<std::mutex> lock(ChoiceMutex());
    if (!PlayersFont().path.empty()) return PlayersFont();
  }
  return FindJapaneseFont();
}

std::string FontLine(const FontChoice& font) {
  if (font.path.empty()) return "quillo: no Japanese font to draw the text in";
  std::string family = font.family.empty() ? std::string("a font") : font.family;
  return "quillo: the text is drawn in " + family + " (" + font.path + (font.chosen ? ", as chosen)" : ")");
}

}  // namespace quillo
