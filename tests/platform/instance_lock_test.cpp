// The game folder's lock: one copy per game folder, however the folder is
// named; another folder is free; no lock where there is no private folder.

#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace quillo {
namespace {

namespace fs = std::filesystem;
using Claim = GameFolderLock::Claim;

class Lock : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quillo-lock-" + std::to_string(::getpid()) + "-" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "runtime");
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    fs::create_directories(root_ / "game" / "trap");
    fs::create_directories(root_ / "other");
    fs::create_directory_symlink(root_ / "game", root_ / "link");
  }
  void TearDown() override { fs::remove_all(root_); }
  Claim Take(GameFolderLock& lock, const fs::path& folder) {
    return lock.Take(folder.string(), (root_ / "runtime").c_str(), (root_ / "tmp").string());
  }
  fs::path root_;
};

TEST_F(Lock, OneCopyPerGameFolderHoweverItIsNamed) {
  auto first = std::make_unique<GameFolderLock>();
  ASSERT_EQ(Take(*first, root_ / "game"), Claim::kHeld);
  EXPECT_TRUE(first->held());
  EXPECT_EQ(first->game_folder(), fs::canonical(root_ / "game").string());
  struct Case {
    const char* what;
    fs::path folder;
    Claim claim;
  };
  const Case kCases[] = {
      {"the same name", root_ / "game", Claim::kTaken},
      {"with a slash at its end", root_ / "game/", Claim::kTaken},
      {"through a folder below it", root_ / "game" / "trap" / "..", Claim::kTaken},
      {"through a link", root_ / "link", Claim::kTaken},
      {"another game folder", root_ / "other", Claim::kHeld},
      {"a folder inside the game's", root_ / "game" / "trap", Claim::kHeld},
  };
  for (const Case& c : kCases) {
    GameFolderLock second;
    EXPECT_EQ(Take(second, c.folder), c.claim) << c.what;
    EXPECT_EQ(second.held(), c.claim == Claim::kHeld) << c.what;
  }
  // Given up when the first copy ends (or is killed: the kernel drops it).
  GameFolderLock before, after;
  EXPECT_EQ(Take(before, root_ / "game"), Claim::kTaken);
  first.reset();
  EXPECT_EQ(Take(after, root_ / "game"), Claim::kHeld);
}

TEST_F(Lock, WithoutAPrivateFolderThereIsNoCheck) {
  // The runtime folder's own "quillo" open to others: not used.
  fs::create_directories(root_ / "runtime" / "quillo");
  fs::permissions(root_ / "runtime" / "quillo", fs::perms::all);
  GameFolderLock a, b;
  EXPECT_EQ(Take(a, root_ / "game"), Claim::kUnchecked);
  EXPECT_EQ(Take(b, root_ / "game"), Claim::kUnchecked);
  EXPECT_FALSE(a.held());
  EXPECT_EQ(a.folder(), "");
}

// Without a runtime folder the lock lives under the temporary folder in a
// folder of this user's, made closed to others; one that another user made
// first (or opened to others) is never used, so no copy ever meets another
// user's.
TEST_F(Lock, WithoutARuntimeFolderOnlyAFolderOfThisUsersOwnIsUsed) {
  fs::path temp = root_ / "tmp";
  fs::path base = temp / ("quillo-" + std::to_string(::getuid()));
  fs::create_directories(temp);
  GameFolderLock first;
  ASSERT_EQ(first.Take((root_ / "game").string(), nullptr, temp.string()), Claim::kHeld);
  EXPECT_EQ(first.folder(), (base / "quillo").string());
  EXPECT_EQ(fs::status(base).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(base / "quillo").permissions() & fs::perms::all, fs::perms::owner_all);
  GameFolderLock second;
  EXPECT_EQ(second.Take((root_ / "game").string(), "", temp.string()), Claim::kTaken)
      << "an empty runtime folder is none";
  if (::getuid() == 0) {
    // A folder another user made there first.
    fs::remove_all(temp);
    fs::create_directories(base);
    fs::permissions(base, fs::perms::owner_all);
    ASSERT_EQ(::chown(base.c_str(), 65534, 65534), 0);
    GameFolderLock theirs;
    EXPECT_EQ(theirs.Take((root_ / "game").string(), nullptr, temp.string()), Claim::kUnchecked);
    EXPECT_FALSE(fs::exists(base / "quillo"));
  }
}

TEST(GameFolderKey, SixteenHexDigitsThatTellFoldersApart) {
  std::string a = GameFolderKey("/home/player/game"), b = GameFolderKey("/home/player/game2");
  EXPECT_EQ(a.size(), 16u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, GameFolderKey("/home/player/game"));
}

}  // namespace
}  // namespace quillo
