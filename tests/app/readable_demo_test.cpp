// The high-contrast message window on the demo's first page, the title's
// prompt, as the headless runner's screenshot shows it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/headless_run.h"
#include "platform/png.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// The prompt's window: its frame at (96, 360), 448 x 104 pixels; its text
// from (240, 404), one line of ten cells of 16 pixels.
constexpr int kInsideLeft = 100, kInsideTop = 364, kInsideRight = 540, kInsideBottom = 460;
constexpr int kTextLeft = 240, kTextTop = 404, kLineEnd = 240 + 10 * 16;

class ReadableDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillo-readable-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The screenshot of the first page, with `settings` as the settings file (none when empty).
  std::string FirstPage(const std::string& name, const std::string& settings) {
    const char* game = std::getenv("QUILLO_DEMO_GAME");
    EXPECT_NE(game, nullptr) << "the tests are run by CTest, which names the demo folder";
    fs::path folder = dir_ / name;
    fs::create_directories(folder);
    if (!settings.empty()) std::ofstream(folder / "quillo-settings.json") << settings;
    HeadlessOptions o;
    o.root = game ? game : ".";
    o.command_line = fs::relative(folder, o.root).string() + "/";
    o.trace_file = (folder / "trace.jsonl").string();
    std::string shot = (folder / "shot.png").string();
    std::ofstream(folder / "input.txt") << "until-idle\nscreenshot " << shot << "\nquit\n";
    o.input_file = (folder / "input.txt").string();
    std::ostringstream out, err;
    RunHeadless(o, out, err);
    EXPECT_EQ(err.str(), "");
    return test::ReadHostFile(shot);
  }

  fs::path dir_;
};

Surface Decode(const std::string& png) {
  std::optional<Surface> s = DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  return s ? *s : Surface{};
}

TEST_F(ReadableDemo, ThePromptStandsOnAnOpaqueDarkPanelInItsColoursAndWithoutTheSettingAsBefore) {
  std::string off = FirstPage("off", ""), on = FirstPage("on", "{\"high_contrast\": true}\n");
  ASSERT_FALSE(off.empty());
  ASSERT_FALSE(on.empty());
  EXPECT_EQ(FirstPage("said_off", "{\"high_contrast\": false}\n"), off) << "the setting off is the old window";
  Surface a = Decode(off), b = Decode(on);
  ASSERT_EQ(a.width, 640);
  ASSERT_EQ(b.width, 640);
  // The window's inside above and below the line: one dark colour, where
  // the old window shows the title's bands through it.
  uint32_t panel = b.row(kInsideTop)[kInsideLeft] & 0xFFFFFF;
  EXPECT_LT((panel >> 16) & 0xFF, 0x40u);
  EXPECT_LT((panel >> 8) & 0xFF, 0x40u);
  EXPECT_LT(panel & 0xFF, 0x40u);
  bool see_through = false;
  for (int y = kInsideTop; y < kInsideBottom; ++y) {
    if (y >= kTextTop - 2 && y < kTextTop + 18) continue;  // the line, with its shadow
    for (int x = kInsideLeft; x < kInsideRight; ++x) {
      ASSERT_EQ(b.row(y)[x] & 0xFFFFFF, panel) << "at (" << x << ", " << y << ")";
      see_through = see_through || (a.row(y)[x] & 0xFFFFFF) != (a.row(kInsideTop)[kInsideLeft] & 0xFFFFFF);
    }
  }
  EXPECT_TRUE(see_through) << "the old window shows the title through it there";
  // The prompt's white pixels stand where they stood.
  for (int y = kTextTop; y < kTextTop + 16; ++y) {
    for (int x = kTextLeft; x < kLineEnd; ++x) {
      ASSERT_EQ((b.row(y)[x] & 0xFFFFFF) == 0xFFFFFF, (a.row(y)[x] & 0xFFFFFF) == 0xFFFFFF)
          << "at (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
}  // namespace quillo
