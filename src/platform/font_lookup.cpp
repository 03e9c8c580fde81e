#include "platform/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace quillo {

const char kNoJapaneseFontMessage[] =
    "quillo: no Japanese font is installed; install the Debian package fonts-ipafont-gothic "
    "(apt-get install fonts-ipafont-gothic)";

namespace {

std::string LookUpJapaneseFont() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::string path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    // A match is only a best effort: keep it when it really covers Japanese.
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

}  // namespace

// Reading fontconfig's configuration and cache takes tens of milliseconds:
// it is done once for the whole process, whoever asks first.
std::string FindJapaneseFont() {
  static const std::string path = LookUpJapaneseFont();
  return path;
}

}  // namespace quillo
