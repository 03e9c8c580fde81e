// A frame of the window presented through SDL's software renderer (the one
// the tests and machines without a GPU use): the picture with a page of text
// in the message window, one pixel of it changed each frame, at one, two and
// three times the picture's size, with the text as the picture's pixels and
// with the text drawn sharp at the window's size. Needs a display (Xvfb):
//   xvfb-run -s "-screen 0 2048x1600x24" build/bench/quillo_bench_present
// The first argument is the scale, the second 1 for sharp text, the third 1
// for the OpenGL renderer instead of the software one.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/file_store.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/trace.h"

namespace {

using namespace quillo;

// Three lines of twenty full-width characters with their shadows, in a
// window over a picture of bands of colour.
void DrawPage(SdlPlatform& platform) {
  Surface& screen = platform.WindowSurface();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      screen.row(y)[x] = y >= 340 ? 0x5A3466u : static_cast<uint32_t>((x / 8) << 16 | (y / 4) << 8 | 0x40);
  int font = platform.CreateFont(FontSpec{16, 8, 400, false, {}});
  // クイロの見本ゲームへようこそ。この短い (twenty characters).
  const std::string line =
      "\x83\x4e\x83\x43\x83\x8d\x82\xcc\x8c\xa9\x96\x7b\x83\x51\x81\x5b\x83\x80\x82\xd6"
      "\x82\xe6\x82\xa4\x82\xb1\x82\xbb\x81\x42\x82\xb1\x82\xcc\x92\x5a\x82\xa2\x82\xa0";
  for (int i = 0; i < 3; ++i) {
    platform.DrawText(screen, font, 121, 361 + 20 * i, line, 0x000000);
    platform.DrawText(screen, font, 120, 360 + 20 * i, line, 0xFFFFFF);
  }
}

void BM_PresentFrame(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const bool sharp = state.range(1) != 0;
  MemoryFileStore files;
  Trace trace;
  SdlOptions options;
  options.scale = scale;
  options.renderer = state.range(2) != 0 ? "gpu" : "software";
  SdlPlatform platform(files, trace, options);
  std::string error;
  if (!platform.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  platform.CreateMainWindow(WindowSpec{"quillo-bench", "bench", nullptr, true, {}},
                            [](const Message&) -> std::optional<int32_t> { return 0; });
  PlayerSettings settings;
  settings.window_scale = scale;
  settings.sharp_text = sharp;
  platform.ApplySettings(settings);
  DrawPage(platform);
  for (int i = 0; i < 8; ++i) platform.Present();  // the window settles: then each frame is the picture alone
  uint32_t& corner = platform.WindowSurface().row(0)[0];
  for (auto _ : state) {
    corner ^= 0x010101;
    platform.Present();
  }
}
BENCHMARK(BM_PresentFrame)
    ->ArgNames({"scale", "sharp", "gpu"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
