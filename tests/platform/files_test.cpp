// Name resolution as the old platform did it, and atomic replacement.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_store.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

class DiskFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillo-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
      {"trap\\bg01.bmp", "picture"}, {"TRAP\\Bg01.Bmp", "picture"}, {"trap/BG01.BMP", "picture"},
      {"QUILL.PLT", "script"},       {".\\quill.plt", "script"},     {"trap\\\\bg01.bmp", "picture"},
      {"both.txt", "lower"},         {"Both.txt", "upper"},          {"BOTH.TXT", "upper"},  // exact first, else the first by name
      {"missing.plt", "<none>"},     {"trap\\missing\\x.bmp", "<none>"}, {"trap", "<none>"},  // a folder is not a file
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
      {"quill.plt", 3, "scr"}, {"QUILL.PLT", 6, "script"}, {"quill.plt", 100, "script"},
      {"quill.plt", 0, ""},    {"missing.dat", 4, "<none>"},
  };
  for (FileStore* s : {static_cast<FileStore*>(&store), static_cast<FileStore*>(&memory)}) {
    for (const Case& c : kCases) {
      std::vector<uint8_t> out;
      std::string got = s->ReadHead(s->Resolve(c.name), out, c.max) ? std::string(out.begin(), out.end()) : "<none>";
      EXPECT_EQ(got, c.bytes) << c.name << " " << c.max;
    }
  }
  std::vector<uint8_t> out;
  EXPECT_FALSE(store.ReadHead(store.Resolve("trap"), out, 4)) << "a folder is not a file";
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
