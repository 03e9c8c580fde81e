// The window's sound with the machine's own General MIDI soundfont: reading
// it leaves the program with the threads it had. (Skipped where none is
// installed; tools/install-deps.sh installs one.)

#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/file_store.h"

namespace quillo {
namespace {

constexpr char kSoundFont[] = "/usr/share/sounds/sf2/default-GM.sf2";

size_t Threads() {
  std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST(SoundFont, ReadingItStartsNoThreadsThatStayAfterwards) {
  DiskFileStore disk;
  if (!disk.IsRegularFile(kSoundFont)) GTEST_SKIP() << "no soundfont at " << kSoundFont;
  SdlAudio audio(disk, kSoundFont, 0);
  size_t before = Threads();
  // The check reads the whole soundfont, as SDL_mixer does for each MIDI piece.
  ASSERT_EQ(CheckSoundFont(disk, kSoundFont), "");
  EXPECT_EQ(Threads(), before);
}

}  // namespace
}  // namespace quillo
