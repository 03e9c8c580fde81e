// Name resolution as the old platform did it, and atomic replacement.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/codec.h"
#include "platform/file_store.h"
#include "platform/trace.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

class DiskFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("quillo-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Trap");
    Write("Trap/BG01.BMP", "picture");
    Write("quill.plt", "script");
    Write("Both.txt", "upper");
    Write("both.txt", "lower");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  std::string Read(DiskFileStore& store, const std::string& name) {
    std::vector<uint8_t> out;
    if (!store.Read(store.Resolve(name), out, 1 << 20)) return "<none>";
    return std::string(out.begin(), out.end());
  }
  fs::path root_;
};

TEST_F(DiskFiles, NamesMatchWithBackslashesAndAnyLetterCase) {
  DiskFileStore store(root_.string());
  struct Case {
    const char* asked;
    const char* bytes;
  };
  const Case kCases[] = {
      {"trap\\bg01.bmp", "picture"},
      {"TRAP\\Bg01.Bmp", "picture"},
      {"trap/BG01.BMP", "picture"},
      {"QUILL.PLT", "script"},
      {".\\quill.plt", "script"},
      {"trap\\\\bg01.bmp", "picture"},
      {"both.txt", "lower"},
      {"Both.txt", "upper"},
      {"BOTH.TXT", "upper"},  // exact first, else the first by name
      {"missing.plt", "<none>"},
      {"trap\\missing\\x.bmp", "<none>"},
      {"trap", "<none>"},  // a folder is not a file
  };
  for (const Case& c : kCases) EXPECT_EQ(Read(store, c.asked), c.bytes) << c.asked;
}

// A copy of an old game's folder names its files in UTF-8; the scripts name
// them in Shift-JIS. Folder by folder, a component is found by its exact
// bytes, then in any letter case, then as its UTF-8 spelling (exact, then
// any case of its ASCII letters).
TEST_F(DiskFiles, AShiftJisNameFindsTheFileItsUtf8NameHolds) {
  auto sjis = [](std::string_view utf8) {
    std::string out;
    EXPECT_TRUE(Utf8ToSjis(utf8, out)) << utf8;
    return out;
  };
  fs::create_directories(root_ / "立ち絵");
  fs::create_directories(root_ / "Trap" / "夜");
  Write("背景.BMP", "background");
  Write("立ち絵/廊下.bmp", "hall");
  Write("Trap/夜/月.Bmp", "moon");
  Write("音.wav", "utf8 lower");
  Write("音.WAV", "utf8 upper");
  Write(sjis("画像.BMP"), "shift-jis bytes");
  Write("画像.BMP", "utf8");
  // Characters whose second byte is 0x5C, the byte of `\`.
  fs::create_directories(root_ / "ソフト");
  Write("ソフト/能.bmp", "noh");
  Write("表紙.BMP", "cover");
  Write(sjis("表.BMP"), "shift-jis table");
  DiskFileStore store(root_.string());
  struct Case {
    std::string asked;
    const char* bytes;
  };
  const Case kCases[] = {
      {sjis("背景.BMP"), "background"},
      {sjis("背景.bmp"), "background"},
      {sjis("立ち絵\\廊下.BMP"), "hall"},  // a UTF-8 folder and any case
      {sjis("立ち絵/廊下.bmp"), "hall"},
      {sjis("trap\\夜\\月.BMP"), "moon"},  // an ASCII folder in any case above
      {sjis("音.WAV"), "utf8 upper"},      // the exact UTF-8 spelling first
      {sjis("音.wav"), "utf8 lower"},
      {sjis("画像.BMP"), "shift-jis bytes"},  // the exact bytes before any conversion
      {sjis("ソフト\\能.BMP"), "noh"},
      {sjis("表紙.bmp"), "cover"},
      {sjis("表.BMP"), "shift-jis table"},
      {sjis("背景\\..\\表紙.BMP"), "cover"},  // after a character, `\` parts folders
      {"背景.BMP", "background"},             // a name the script already gives in UTF-8
      {sjis("背景2.BMP"), "<none>"},
      {std::string("\x81\x40\xFF.BMP"), "<none>"},  // no valid Shift-JIS: no UTF-8 spelling
  };
  for (const Case& c : kCases) EXPECT_EQ(Read(store, c.asked), c.bytes) << c.asked;
}

TEST_F(DiskFiles, AMissingNameResolvesAsWrittenBelowTheMatchedPart) {
  DiskFileStore store(root_.string());
  EXPECT_EQ(store.Resolve("TRAP\\New.Dat"), (root_ / "Trap" / "New.Dat").string());
}

TEST_F(DiskFiles, ReplaceWritesTheWholeFileAndLeavesNoTemporary) {
  DiskFileStore store(root_.string());
  std::string host = store.Resolve("config.qlx");
  ASSERT_EQ(store.Replace(host, "abc", 3), ReplaceResult::kReplaced);
  ASSERT_EQ(store.Replace(host, "defgh", 5), ReplaceResult::kReplaced);
  EXPECT_EQ(Read(store, "CONFIG.QLX"), "defgh");  // the cached listing knows the new file
  EXPECT_EQ(store.Size(host), 5u);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(root_)) entries += entry.path().filename() == "config.qlx" ? 1 : 0;
  EXPECT_EQ(entries, 1);
  for (const auto& entry : fs::directory_iterator(root_)) {
    EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(store.Replace(store.Resolve("nofolder\\x.dat"), "x", 1), ReplaceResult::kNotCreated);
}

// A run killed while it replaced a file leaves the temporary behind; the
// next run's first replacement of that file clears it, and only it, when
// the run holds the game folder's lock.
TEST_F(DiskFiles, ReplaceClearsTheTemporariesAKilledRunLeft) {
  const char* kStale[] = {"savedata.000.tmp-a1B2c3", "savedata.000.tmp-XXXXXX"};
  const char* kKept[] = {"savedata.001.tmp-a1B2c3", "savedata.000.tmp-a1B2c", "savedata.000.tmp-a1B2c3d",
                         "savedata.000.bak", "xsavedata.000.tmp-a1B2c3"};
  for (const char* name : kStale) Write(name, "part of a save");
  for (const char* name : kKept) Write(name, "another file");
  DiskFileStore store(root_.string());
  store.SweepStaleTemporaries(true);
  ASSERT_EQ(store.Replace(store.Resolve("savedata.000"), "new", 3), ReplaceResult::kReplaced);
  for (const char* name : kStale) EXPECT_FALSE(fs::exists(root_ / name)) << name << " was left";
  for (const char* name : kKept) EXPECT_TRUE(fs::exists(root_ / name)) << name << " was removed";
  EXPECT_EQ(Read(store, "savedata.000"), "new");
}

// Without the game folder's lock another copy may be writing: its
// temporaries are left alone.
TEST_F(DiskFiles, WithoutTheLockNoTemporaryIsTaken) {
  Write("savedata.000.tmp-a1B2c3", "another copy's save, being written");
  DiskFileStore store(root_.string());
  ASSERT_EQ(store.Replace(store.Resolve("savedata.000"), "new", 3), ReplaceResult::kReplaced);
  EXPECT_TRUE(fs::exists(root_ / "savedata.000.tmp-a1B2c3"));
}

// A fixed-size record is read as its size, whatever the file's length; a
// missing file or a folder does not open.
TEST_F(DiskFiles, AHeadReadTakesAtMostItsSize) {
  DiskFileStore store(root_.string());
  MemoryFileStore memory;
  memory.Put("quill.plt", "script");
  struct Case {
    const char* name;
    size_t max;
    const char* bytes;
  };
  const Case kCases[] = {
      {"quill.plt", 3, "scr"}, {"QUILL.PLT", 6, "script"},   {"quill.plt", 100, "script"},
      {"quill.plt", 0, ""},    {"missing.dat", 4, "<none>"},
  };
  for (FileStore* s : {static_cast<FileStore*>(&store), static_cast<FileStore*>(&memory)}) {
    for (const Case& c : kCases) {
      std::vector<uint8_t> out;
      std::string got = s->ReadStart(s->Resolve(c.name), out, c.max) ? std::string(out.begin(), out.end()) : "<none>";
      EXPECT_EQ(got, c.bytes) << c.name << " " << c.max;
    }
  }
  std::vector<uint8_t> out;
  EXPECT_FALSE(store.ReadStart(store.Resolve("trap"), out, 4)) << "a folder is not a file";
}

// Runs `work` on a thread of its own and says whether it finished within
// five seconds; a call stuck in open is left behind, and the test fails
// instead of hanging.
bool FinishesPromptly(std::function<void()> work) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([done, work = std::move(work)] {
    work();
    done->set_value();
  }).detach();
  return finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

TEST_F(DiskFiles, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  ASSERT_EQ(::mkfifo((root_ / "fifo.BMP").c_str(), 0600), 0);
  fs::create_symlink(root_ / "fifo.BMP", root_ / "linked.BMP");
  fs::create_symlink("/dev/zero", root_ / "zero.SAY");
  fs::create_symlink(root_ / "quill.plt", root_ / "story.plt");  // a link to a regular file is fine
  struct Case {
    const char* name;
    bool opens;
  };
  const Case kCases[] = {
      {"fifo.bmp", false}, {"linked.bmp", false}, {"zero.say", false}, {"trap", false}, {"story.plt", true},
  };
  auto store = std::make_shared<DiskFileStore>(root_.string());
  for (const Case& c : kCases) {
    std::string host = store->Resolve(c.name);
    auto results = std::make_shared<std::vector<bool>>();
    ASSERT_TRUE(FinishesPromptly([store, host, results] {
      std::vector<uint8_t> out;
      results->push_back(store->Read(host, out, 1 << 20));
      results->push_back(store->ReadStart(host, out, 818));
      results->push_back(store->IsRegularFile(host));
    })) << c.name
        << " blocked";
    EXPECT_EQ(*results, std::vector<bool>(3, c.opens)) << c.name;
  }
  // Appending (the debug log) refuses a pipe too, with or without a reader.
  std::string fifo = store->Resolve("fifo.bmp");
  bool appended = true;
  ASSERT_TRUE(FinishesPromptly([store, fifo, &appended] { appended = store->Append(fifo, "x", 1); }));
  EXPECT_FALSE(appended);
}

TEST_F(DiskFiles, AFixedRecordIsReadWhateverTheFileLength) {
  DiskFileStore store(root_.string());
  std::string host = (root_ / "config.qlx").string();
  std::string record(818, '\x01');
  Write("config.qlx", record);
  fs::resize_file(host, (64u << 20) + 4096);  // past the whole-file limit, the tail of zeros
  std::vector<uint8_t> out;
  EXPECT_FALSE(store.Read(host, out, 64u << 20)) << "read whole, the file is too large";
  ASSERT_TRUE(store.ReadStart(host, out, 818));
  EXPECT_EQ(std::string(out.begin(), out.end()), record);
  Write("short.dat", "abc");
  ASSERT_TRUE(store.ReadStart(store.Resolve("short.dat"), out, 818));
  EXPECT_EQ(out.size(), 3u);
  EXPECT_FALSE(store.ReadStart(store.Resolve("missing.dat"), out, 818));
}

TEST_F(DiskFiles, ReplaceNeverFollowsALinkAndKeepsThePermissionBits) {
  DiskFileStore store(root_.string());
  std::string host = (root_ / "config.qlx").string();
  Write("victim", "precious");
  Write("config.qlx", "old");
  ::chmod(host.c_str(), 0600);
  // Links planted where a temporary file could be looked for.
  for (const char* planted : {"config.qlx.tmp-quillo", "config.qlx.tmp", "config.qlx.tmp-XXXXXX"}) {
    fs::create_symlink(root_ / "victim", root_ / planted);
  }
  ASSERT_EQ(store.Replace(host, "new", 3), ReplaceResult::kReplaced);
  EXPECT_EQ(Read(store, "victim"), "precious");
  EXPECT_EQ(Read(store, "config.qlx"), "new");
  EXPECT_FALSE(fs::is_symlink(host));
  EXPECT_EQ(fs::status(host).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  for (const char* planted : {"config.qlx.tmp-quillo", "config.qlx.tmp", "config.qlx.tmp-XXXXXX"}) {
    EXPECT_TRUE(fs::is_symlink(root_ / planted)) << planted << " was replaced or removed";
  }
  // A new file gets what creating a file gives under the umask.
  mode_t mask = ::umask(027);
  ASSERT_EQ(store.Replace((root_ / "fresh.dat").string(), "x", 1), ReplaceResult::kReplaced);
  ::umask(mask);
  EXPECT_EQ(fs::status(root_ / "fresh.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(OutputFiles, AFullDiskIsAFailureNotAnEmptyFile) {
  // /dev/full takes the open and refuses every write, as a full disk does.
  std::string png(100000, 'p');
  EXPECT_FALSE(WriteNamedFile("/dev/full", png.data(), png.size()));
  EXPECT_TRUE(WriteNamedFile("/dev/null", png.data(), png.size()));
  Trace trace;
  ASSERT_TRUE(trace.OpenFile("/dev/full"));
  trace.Write(0, "Start", {});
  EXPECT_FALSE(trace.CloseFile()) << "the buffered line could not be written";
  Trace fine;
  ASSERT_TRUE(fine.OpenFile("/dev/null"));
  fine.Write(0, "Start", {});
  EXPECT_TRUE(fine.CloseFile());
}

TEST(MemoryFiles, MatchInAnyLetterCaseAndFailWritesOnRequest) {
  MemoryFileStore store;
  store.Put("Trap\\BG.BMP", "x");
  std::vector<uint8_t> out;
  EXPECT_TRUE(store.Read(store.Resolve("trap/bg.bmp"), out, 10));
  EXPECT_FALSE(store.Read(store.Resolve("trap/bg.bmp"), out, 0));  // over the size limit
  store.FailWrites("save.dat");
  EXPECT_EQ(store.Replace(store.Resolve("SAVE.DAT"), "y", 1), ReplaceResult::kNotWritten);
  store.FailWrites("save.dat", ReplaceResult::kNotCreated);
  EXPECT_EQ(store.Replace(store.Resolve("SAVE.DAT"), "y", 1), ReplaceResult::kNotCreated);
  EXPECT_FALSE(store.Get("save.dat").has_value());
}

}  // namespace
}  // namespace quillo
