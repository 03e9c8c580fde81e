// The soundfont's check beside the window's sound: it runs on a thread of
// its own from the start, and the first MIDI piece still says what the
// check found. SDL's dummy audio driver stands in for a device.

#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_store.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// The disk, noting which threads opened, sized or read which files.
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

  // The threads that touched `host`.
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

class SoundFontFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillo-soundfont-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// A MIDI file of one track with one note.
std::string OneNoteMidi() {
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  std::string events("\x00\x90\x3C\x40\x60\x80\x3C\x00\x00\xFF\x2F\x00", 12);
  return "MThd" + be32(6) + std::string("\x00\x00\x00\x01\x00\x60", 6) + "MTrk" + be32(12) + events;
}

TEST_F(SoundFontFolder, TheSoundFontIsCheckedOnAThreadOfItsOwnBeforeAnyMusicOpens) {
  std::string font = Write("damaged.sf2", "not a soundfont at all");
  WatchedDisk disk;
  {
    SdlAudio audio(disk, font, 0);
    // Nothing is played: the audio is given up at once, and waits for its check.
  }
  std::set<std::thread::id> threads = disk.ThreadsOf(font);
  ASSERT_FALSE(threads.empty()) << "the soundfont was not looked at before the first MIDI piece";
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << "the soundfont was read on the caller's thread";
}

TEST_F(SoundFontFolder, TheFirstMidiPieceSaysWhatTheCheckFound) {
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no such file
  };
  const Case kCases[] = {
      {"missing.sf2", nullptr},
      {"damaged.sf2", "RIFF\x04\x00\x00\x00sfbk"},
      {"text.sf2", "a soundfont in name only"},
  };
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  std::string piece = Write("title.mid", OneNoteMidi());
  for (const Case& c : kCases) {
    std::string font = c.bytes ? Write(c.name, c.bytes) : Path(c.name);
    DiskFileStore disk;
    std::string expected = CheckSoundFont(disk, font) + "\n";
    ASSERT_NE(expected, "\n") << c.name;
    std::string said;
    {
      SdlAudio audio(disk, font, SDL_RegisterEvents(1));
      ::testing::internal::CaptureStderr();
      audio.Open("m", piece);
      said = ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(said.substr(0, expected.size()), expected) << c.name;
  }
}

}  // namespace
}  // namespace quillo
