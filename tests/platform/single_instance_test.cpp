// One copy at a time: the lock, the raise request, and a socket that no
// client can stall.

#include "platform/sdl/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace quillo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs first and later copies of the program against each other inside one process, over a scratch
// runtime folder that XDG_RUNTIME_DIR points to. The fixture works out the lock and socket names
// as the program does, so a test can play a silent client or a first copy that never answers.
// Calls that might block go through SecondsFor, which turns a hang into a failed check. The last
// test looks only at which folder InstanceFolder accepts.
class Instance : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: the socket's path must fit a socket address.
    root_ = fs::temp_directory_path() /
            ("qi-" + GameFolderKey(::testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 8));
    fs::remove_all(root_);
    fs::create_directories(root_ / "runtime");
    fs::create_directories(root_ / "game");
    game_ = (root_ / "game").string();
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because the setenv below may invalidate the pointer that getenv returned. A variable
    // that was unset is told from an empty one by had_.
    old_ = old ? old : "";
    had_ = old != nullptr;
    ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
  }
  void TearDown() override {
    if (had_)
      ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(root_);
  }
  // The key is made from the canonical path, so it matches the names the program uses even if the
  // temporary folder is reached through a link.
  std::string Key() const { return GameFolderKey(fs::canonical(game_).string()); }
  std::string Socket() const { return (root_ / "runtime" / "quillo" / (Key() + ".sock")).string(); }
  // A client of the socket that connects and then says nothing.
  int SilentClient() const {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds; the address was zeroed, so the path stays
    // terminated.
    std::strncpy(addr.sun_path, Socket().c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
  }
  fs::path root_;
  std::string game_;
  std::string old_;
  bool had_ = false;
};

// Runs `work` on a thread of its own: how long it took, or nothing when it
// had not returned after five seconds (the thread is then left behind).
template <typename Work>
std::optional<double> SecondsFor(Work work) {
  // Shared with the thread, which may still be running after this function has given up and
  // returned.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  auto start = Clock::now();
  // Detached, since joining a hung thread would hang the test too. For the same reason `work` must
  // own what it uses and not refer to the caller's locals.
  std::thread([done, work = std::move(work)]() mutable {
    work();
    done->set_value();
  }).detach();
  if (finished.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return std::nullopt;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST_F(Instance, ASilentClientStallsNeitherTheFirstCopyNorLaterOnes) {
  // Held by a shared pointer so that it can be moved into the thread that destroys it at the end.
  auto first = std::make_shared<SingleInstance>();
  ASSERT_TRUE(first->Claim(game_));
  // The callback owns a share of the counter, so the counter outlives the test body if the first
  // copy hangs at quit.
  auto raised = std::make_shared<std::atomic<int>>(0);
  first->Listen([raised] { ++*raised; });
  int silent = SilentClient();
  // Later copies are told no and the first copy comes to the front, while
  // the silent client is still connected.
  for (int copy = 0; copy < 3; ++copy) {
    // The folder is captured by value, as this thread may outlive the test.
    std::optional<double> took = SecondsFor([game = game_] {
      SingleInstance second;
      EXPECT_FALSE(second.Claim(game));
      EXPECT_TRUE(second.raised());
    });
    // Must come before the value is read: an empty optional has none.
    ASSERT_TRUE(took) << "a later copy hung";
    EXPECT_LT(*took, 1.0);
  }
  // The callback may run a little after the later copy has returned, so wait up to 100 * 10 ms,
  // one second, for the three raises.
  for (int i = 0; i < 100 && *raised < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(*raised, 3);
  // Quitting while a client is connected and silent.
  std::optional<double> quit = SecondsFor([first = std::move(first)]() mutable { first.reset(); });
  ::close(silent);
  ASSERT_TRUE(quit) << "the first copy hung at quit";
  EXPECT_LT(*quit, 1.0);
  // The first copy takes its socket file away when it ends.
  EXPECT_FALSE(fs::exists(Socket()));
}

TEST_F(Instance, ALaterCopyGivesUpAtOnceWhenNobodyAnswers) {
  // A first copy that holds the lock but never takes a connection, its
  // queue full.
  fs::create_directories(root_ / "runtime" / "quillo");
  // A folder open to others would be turned down, and the lock below would then never be met.
  fs::permissions(root_ / "runtime" / "quillo", fs::perms::owner_all);
  int lock = ::open((root_ / "runtime" / "quillo" / (Key() + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, Socket().c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The shortest queue there is, so that a few clients fill it.
  ASSERT_EQ(::listen(listener, 0), 0);
  std::vector<int> queued;
  // Connects without blocking until a connect fails, which shows that the queue is full. The
  // sockets that got in stay open to keep their places.
  for (int i = 0; i < 16; ++i) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      break;
    }
    queued.push_back(fd);
  }
  std::optional<double> took = SecondsFor([game = game_] {
    SingleInstance second;
    EXPECT_FALSE(second.Claim(game));
    // The claim is refused because of the lock, but the request to come to the front reached
    // nobody.
    EXPECT_FALSE(second.raised());
  });
  // Everything is closed before the assertions, since a failed ASSERT leaves the test at once.
  for (int fd : queued) ::close(fd);
  ::close(listener);
  ::close(lock);
  ASSERT_TRUE(took) << "the later copy waited in connect";
  EXPECT_LT(*took, 1.0);
}

TEST_F(Instance, TheFallbackFolderMustBeTheUsersAndClosedToOthers) {
  fs::path temp = root_ / "tmp";
  fs::create_directories(temp);
  fs::path base = temp / ("quillo-" + std::to_string(::getuid()));
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas capture nothing and get both paths as arguments.
    void (*make)(const fs::path& base, const fs::path& temp);
    bool usable;
  };
  const Case kCases[] = {
      {"made by the program", [](const fs::path&, const fs::path&) {}, true},
      {"open to everyone",
       [](const fs::path& b, const fs::path&) {
         fs::create_directory(b);
         fs::permissions(b, fs::perms::all);
       },
       false},
      {"readable by the group",
       [](const fs::path& b, const fs::path&) {
         fs::create_directory(b);
         fs::permissions(b, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
       },
       false},
      {"a link to another folder",
       [](const fs::path& b, const fs::path& t) {
         fs::create_directory(t / "elsewhere");
         // The folder linked to is itself closed to others, so only the link can be the reason for
         // the refusal.
         fs::permissions(t / "elsewhere", fs::perms::owner_all);
         fs::create_directory_symlink(t / "elsewhere", b);
       },
       false},
  };
  for (const Case& c : kCases) {
    // Each case starts from an empty temporary folder; otherwise the base left by the case before
    // would decide the result.
    fs::remove_all(temp);
    fs::create_directories(temp);
    c.make(base, temp);
    std::string folder = InstanceFolder(nullptr, temp.string());
    if (c.usable) {
      EXPECT_EQ(folder, (base / "quillo").string()) << c.what;
      // The folder in between must be closed as well, not only the one returned.
      EXPECT_EQ(fs::status(base).permissions() & fs::perms::all, fs::perms::owner_all) << c.what;
    } else {
      EXPECT_EQ(folder, "") << c.what;
    }
  }
  // With a runtime folder, the folder is made in it.
  EXPECT_EQ(InstanceFolder((root_ / "runtime").c_str(), temp.string()), (root_ / "runtime" / "quillo").string());
}

}  // namespace
}  // namespace quillo
