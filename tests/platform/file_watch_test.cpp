// --watch: which changes in the game folder count as a changed script or
// picture.

#include "platform/file_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace quillo {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path) {
  // The stream closes as the function returns, so the file is complete before the watch is asked.
  // The same one byte goes into scripts, pictures and saves, which leaves only the path to tell
  // them apart.
  std::ofstream out(path, std::ios::binary);
  out << "x";
}

TEST(FileWatch, CountsScriptsAndPicturesWrittenMovedInOrRemovedAndNothingElse) {
  // The process number keeps test runs at the same time apart, and a folder left over under that
  // name is removed first.
  fs::path root = fs::temp_directory_path() / ("quillo-watch-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "trap" / "deep");
  // The folders and the script to be removed exist before the watch starts, so the first case can
  // expect no change at all.
  Write(root / "old.plt");
  struct Case {
    const char* what;
    void (*change)(const fs::path& root);
    bool counts;
  };
  const Case kCases[] = {
      {"nothing", [](const fs::path&) {}, false},
      {"a script written", [](const fs::path& r) { Write(r / "quill.plt"); }, true},
      {"a picture of a scenario folder", [](const fs::path& r) { Write(r / "trap" / "BG.BMP"); }, true},
      {"a picture two folders down", [](const fs::path& r) { Write(r / "trap" / "deep" / "a.bmp"); }, true},
      {"the configuration", [](const fs::path& r) { Write(r / "config.qlx"); }, false},
      {"a save slot", [](const fs::path& r) { Write(r / "savedata.000"); }, false},
      {"a screenshot", [](const fs::path& r) { Write(r / "quillo-001.png"); }, false},
      {"a script moved in",
       [](const fs::path& r) {
         // The script's name first appears through the rename, so this case covers a file that is
         // moved into place rather than written there.
         Write(r / "new.tmp");
         fs::rename(r / "new.tmp", r / "trap.plt");
       },
       true},
      {"a script removed", [](const fs::path& r) { fs::remove(r / "old.plt"); }, true},
  };
  FileWatch watch;
  ASSERT_TRUE(watch.Start(root.c_str()));
  for (const Case& c : kCases) {
    c.change(root);
    EXPECT_EQ(watch.TakeChanges(), c.counts) << c.what;
    // Asking clears the mark, which also keeps one case's change from being counted in the next.
    EXPECT_FALSE(watch.TakeChanges()) << c.what << ": taken once";
  }
  fs::remove_all(root);
}

TEST(FileWatch, AFolderThatIsNotThereCannotBeWatched) {
  FileWatch watch;
  EXPECT_FALSE(watch.Start("/nonexistent/quillo-watch"));
  // After a failed start the watch may still be asked, and it reports no change.
  EXPECT_FALSE(watch.TakeChanges());
}

}  // namespace
}  // namespace quillo
