// Going back: the memory the snapshots of 200 pages take, and the time to
// go back one page and twenty. Figures go to the README, never into assertions.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/engine.h"
#include "graphics/x256.h"
#include "platform/file_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/trace.h"
#include "rollback/rollback.h"
#include "shell/entry.h"
#include "shell/window_proc.h"

namespace {

using namespace quillo;

// A 640 x 480 picture of stripes, a different one for each `seed`.
std::string Background(int seed) {
  std::vector<uint8_t> palette;
  for (int i = 0; i < 64; ++i) {
    palette.push_back(static_cast<uint8_t>(i * 4));
    palette.push_back(static_cast<uint8_t>(255 - i * 4));
    palette.push_back(static_cast<uint8_t>((i * 37 + seed * 50) & 0xFF));
  }
  std::vector<uint8_t> pixels(640 * 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      pixels[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>((x / 8 + y / 6 + seed) % 64);
  }
  std::vector<uint8_t> file = EncodeX256(640, 480, palette, pixels, true);
  return std::string(file.begin(), file.end());
}

// A scenario of `pages` pages of two lines in a framed window, a new
// full-screen picture every tenth page.
std::string Story(int pages) {
  std::string s =
      "SetMode( PLAY )\r\nDrawSw( 0 )\r\nMesWindowCreate( w )\r\n"
      "MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 1 )\r\n";
  for (int i = 0; i < pages; ++i) {
    if (i % 10 == 0)
      s += "LoadPutBMP( BG" + std::to_string(i / 10 % 4) + " , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\n";
    s += "This is page " + std::to_string(i) +
         " of the story, its first line.\r\nAnd its second line.\r\n\r\nWaitClick\r\n";
  }
  return s + "end\r\n";
}

struct Played {
  MemoryFileStore files;
  Trace trace;
  HeadlessPlatform platform{files, trace};
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(platform);

  explicit Played(int pages) {
    files.Put("quill.plt", Story(pages + 1));
    for (int i = 0; i < 4; ++i) {
      files.Put("BG" + std::to_string(i) + ".BMP", Background(i));
      files.Put("trap/BG" + std::to_string(i) + ".BMP", Background(i));
    }
    platform.CreateMainWindow(MainWindowSpec(IsTallScreen(platform.Display())),
                              [this](const Message& m) { return WindowProc(*engine, m); });
    platform.Pump();
    ToWait();
    for (int i = 0; i < pages; ++i) {
      Input(MsgKind::LButtonDown, PackPoint(320, 200));
      ToWait();
    }
  }
  void ToWait() {
    for (int i = 0; i < 10000 && !engine->core.ClickWaiting; ++i) platform.Advance(50);
  }
  void Input(MsgKind kind, uint32_t lparam = 0, uint32_t wparam = 0) {
    platform.PostInput(Message{kind, wparam, lparam});
    platform.Pump();
  }
};

void BM_GoBackOnePage(benchmark::State& state) {
  Played p(200);
  for (auto _ : state) {
    GoBack(*p.engine);
    state.PauseTiming();
    GoForward(*p.engine);
    state.ResumeTiming();
  }
  state.counters["snapshots"] = p.engine->rollback.snapshots;

  state.counters["snapshot_MiB"] = static_cast<double>(RollbackBytes(*p.engine)) / (1 << 20);
}
BENCHMARK(BM_GoBackOnePage)->Unit(benchmark::kMillisecond);

void BM_GoBackTwentyPages(benchmark::State& state) {
  Played p(200);
  for (auto _ : state) {
    ReturnToHistoryPage(*p.engine, p.engine->history.pages.size() - 21);
    state.PauseTiming();
    for (int i = 0; i < 20; ++i) GoForward(*p.engine);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GoBackTwentyPages)->Unit(benchmark::kMillisecond);

// Keeping a wait: the snapshot taken as the click that ends it comes.
void BM_KeepAWait(benchmark::State& state) {
  Played p(200);
  for (auto _ : state) benchmark::DoNotOptimize(BeforeWaitInput(*p.engine));
}
BENCHMARK(BM_KeepAWait)->Unit(benchmark::kMillisecond);

}  // namespace
