// What a player who cannot see the window hears of the demo's first
// minutes with self-voicing on: the pages as they appear, the title's
// buttons and a scenario's title as the pointer reaches them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

TEST(VoicingDemo, APlayerHearsTheFirstPagesAndTheTitleAsTheyCome) {
  const char* game = std::getenv("QUILLO_DEMO_GAME");
  ASSERT_NE(game, nullptr) << "the tests are run by CTest, which names the demo folder";
  fs::path dir = fs::temp_directory_path() / ("quillo-voicing-demo-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "quillo-settings.json") << "{\"self_voicing\": true}";
  // The first page; the title's top screen with the pointer over its first
  // button, then over the start screen's second (the first scenario); the
  // scenario's first page.
  std::ofstream(dir / "input.txt") << "until-idle\nclick 320 240\nuntil-idle\nmove 320 120\nmove 320 230\n"
                                      "click 320 127\nuntil-idle\nmove 320 159\nclick 320 159\nuntil-idle\nquit\n";
  HeadlessOptions o;
  o.root = game;
  o.command_line = fs::relative(dir, game).string() + "/";
  o.input_file = (dir / "input.txt").string();
  o.trace_file = (dir / "trace.jsonl").string();
  std::ostringstream out, err;
  RunHeadless(o, out, err);
  std::vector<std::string> heard;
  std::istringstream lines(test::ReadHostFile(dir / "trace.jsonl"));
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"call\":\"SpeakStop\"") != std::string::npos) heard.push_back("-");
    if (line.find("\"call\":\"Speak\"") != std::string::npos) heard.push_back(test::JsonField(line, "text"));
  }
  fs::remove_all(dir);
  EXPECT_EQ(heard,
            (std::vector<std::string>{
                "\"読み上げ、オン\"",
                "\"クリックで始まります\"",
                "-",
                "\"はじめから\"",
                "\"つづきから\"",
                "\"はじめから\"",  // the click's pointer comes back to it
                "\"小さな罠\"",
                "\"クイロの見本ゲームへようこそ。\\nこの短い物語は、エンジンの働きを\\n見せるために書かれました。\"",
            }));
}

}  // namespace
}  // namespace quillo
