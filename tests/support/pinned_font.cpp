// Every test program draws with the build's one font (IPAGothic alone, as
// the build's fonts.conf offers it), whatever fonts the machine has: set
// before main, unless the test was started with a fonts.conf of its own.
#include <cstdlib>

namespace {

const bool kPinned = [] { return setenv("FONTCONFIG_FILE", QUILLO_FONTS_CONF, 0) == 0; }();

}  // namespace
