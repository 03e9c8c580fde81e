// The window's sound and the General MIDI soundfont: reading it leaves the
// program with the threads it had; a game whose folder holds MIDI files has
// it checked ahead, on a thread of its own. (The cases with the machine's
// own soundfont are skipped where none is installed; tools/install-deps.sh
// installs one.)

#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_store.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

constexpr char kSoundFont[] = "/usr/share/sounds/sf2/default-GM.sf2";

size_t Threads() {
  fs::directory_iterator tasks("/proc/self/task");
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

// The disk, noting which threads looked at which files.
class WatchedDisk final : public FileStore {
 public:
  std::string Resolve(std::string_view name) override { return disk_.Resolve(name); }
  bool Read(const std::string& host, std::vector<uint8_t>& out, size_t limit) override {
    Seen(host);
    return disk_.Read(host, out, limit);
  }
  bool ReadStart(const std::string& host, std::vector<uint8_t>& out, size_t most) override {
    Seen(host);
    return disk_.ReadStart(host, out, most);
  }
  bool IsRegularFile(const std::string& host) override {
    Seen(host);
    return disk_.IsRegularFile(host);
  }
  ReplaceResult Replace(const std::string& host, const void* data, size_t size) override {
    return disk_.Replace(host, data, size);
  }
  std::optional<uint64_t> Size(const std::string& host) override {
    Seen(host);
    return disk_.Size(host);
  }
  bool Append(const std::string& host, const void* data, size_t size) override {
    return disk_.Append(host, data, size);
  }
  bool MakeFolder(const std::string& host) override { return disk_.MakeFolder(host); }
  bool RemoveFile(const std::string& host) override { return disk_.RemoveFile(host); }
  std::string Root() const override { return disk_.Root(); }

  std::set<std::thread::id> ThreadsOf(const std::string& host) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::set<std::thread::id> ids;
    for (const auto& [file, id] : seen_)
      if (file == host) ids.insert(id);
    return ids;
  }

 private:
  void Seen(const std::string& host) {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.emplace_back(host, std::this_thread::get_id());
  }
  DiskFileStore disk_;
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::thread::id>> seen_;
};

TEST(SoundFont, ACheckAheadReadsItOnAThreadOfItsOwnBeforeAnyMusicOpens) {
  DiskFileStore plain;
  if (!plain.IsRegularFile(kSoundFont)) GTEST_SKIP() << "no soundfont at " << kSoundFont;
  for (bool ahead : {false, true}) {
    WatchedDisk disk;
    {
      SdlAudio audio(disk, kSoundFont, 0);
      if (ahead) audio.CheckSoundFontAhead();
      // No music opens; the audio, given up, waits for its check.
    }
    std::set<std::thread::id> threads = disk.ThreadsOf(kSoundFont);
    if (!ahead) {
      EXPECT_TRUE(threads.empty()) << "read without a check ahead and without music";
      continue;
    }
    ASSERT_FALSE(threads.empty()) << "not read ahead";
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << "read on the caller's thread";
  }
}

class MidiFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillo-midi-folder-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(MidiFolder, MidiFilesAreFoundInTheFolderAndTheFoldersInIt) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // a name ending in "/" is a folder
    bool midi;
  };
  const Case kCases[] = {
      {"a piece in the folder", {"quill.plt", "title.mid"}, true},
      {"a piece in a folder in it, in capitals", {"quill.plt", "BGM/OPENING.MID"}, true},
      {"waves and Ogg music only", {"quill.plt", "a.wav", "bgm/b.ogg"}, false},
      {"a piece two folders down", {"quill.plt", "data/bgm/title.mid"}, false},
      {"a folder named like a piece", {"quill.plt", "old.mid/"}, false},
      {"a name that only ends in mid", {"quill.plt", "pyramid"}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : kCases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const std::string& f : c.files) {
      fs::path p = dir_ / f;
      if (f.back() == '/') {
        fs::create_directories(p);
        continue;
      }
      fs::create_directories(p.parent_path());
      std::ofstream(p) << "x";
    }
    EXPECT_EQ(FolderHasMidi(dir_.string()), c.midi) << c.what;
  }
  EXPECT_FALSE(FolderHasMidi((dir_ / "not-there").string()));
}

}  // namespace
}  // namespace quillo
