// One step of the staff roll with all 21 lines on screen: the roll picture
// cleared, every line drawn in the game font, the band copied to the window.

#include <benchmark/benchmark.h>

#include <string>

#include "core/bytes.h"
#include "core/engine.h"
#include "platform/file_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/trace.h"
#include "screens/staff_roll.h"
#include "shell/window_proc.h"

namespace {

using namespace quillo;

void BM_StaffRollStep21Lines(benchmark::State& state) {
  MemoryFileStore files;
  files.Put("quill.plt", "WaitClick\r\n");
  Trace trace;
  HeadlessPlatform platform(files, trace);
  Engine engine(platform);
  platform.Create([&](const Message& m) { return WindowProc(engine, m); });
  StaffRollState& s = engine.staff;
  s.lineCount = kStaffLineCapacity;
  // Fourteen full-width characters a line (28 bytes), as credits are.
  const std::string text =
      "\x83\x4e\x83\x43\x83\x8d\x82\xcc\x8c\xa9\x96\x7b\x83\x51\x81\x5b\x83\x80\x81\x40"
      "\x83\x58\x83\x5e\x83\x62\x83\x74";
  for (int i = 0; i < kStaffLineCapacity; ++i) {
    CopyField(s.lines[i].text, text);
    s.lines[i].x = StaffLineX(text.size());
  }
  for (auto _ : state) {
    // Every line in view again and the next line never due, so each step draws all 21.
    for (int i = 0; i < kStaffLineCapacity; ++i) s.lines[i].y = 14 + 15 * i;
    s.tickCounter = 0;
    StaffRollStep(engine);
    benchmark::DoNotOptimize(platform.WindowSurface().pixels.data());
  }
}
BENCHMARK(BM_StaffRollStep21Lines);

}  // namespace
