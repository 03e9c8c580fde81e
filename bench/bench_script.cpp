// Interpreter throughput: steps per second, building a full label table,
// reading arguments. Figures go to the README, never into assertions.

#include <benchmark/benchmark.h>

#include <string>

#include "core/engine.h"
#include "platform/file_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/trace.h"
#include "reader/labels.h"
#include "reader/scan.h"
#include "reader/script_file.h"
#include "shell/window_proc.h"

namespace {

using namespace quillo;

// A script of command lines with labels and jumps among them, looping forever.
std::string BusyScript() {
  std::string s = ":TOP_____\r\n";
  // Each of the 200 rounds sets and increments a flag, then branches; the index wraps at 80, so
  // round 85 writes 85 to flag 5.
  for (int i = 0; i < 200; ++i) {
    s += "SetFlag2( " + std::to_string(i % 80) + " , " + std::to_string(i) + " )\r\n";
    s += "IncFlag2( " + std::to_string(i % 80) + " )\r\n";
    // Adding 1000 and dropping the first digit pads the number to three places: round 7 gives
    // YES_007, matching the label added just below.
    s += "CheckFlg2( 0 )\r\n    NO______\r\n    YES_" + std::to_string(1000 + i).substr(1) + "\r\n}\r\n";
    s += ":YES_" + std::to_string(1000 + i).substr(1) + "\r\n";
  }
  // The jump back to the top keeps the script from running out, however many iterations the
  // benchmark asks for.
  return s + "GOTO TOP_____\r\n";
}

void BM_Steps(benchmark::State& state) {
  MemoryFileStore files;
  files.Put("quill.plt", BusyScript());
  Trace trace;
  HeadlessPlatform platform(files, trace);
  Engine engine(platform);
  // The handler holds the engine by reference, so messages may be delivered only while it lives.
  platform.Create([&](const Message& m) { return WindowProc(engine, m); });
  int64_t steps = 0;
  for (auto _ : state) {
    platform.Advance(50);  // one step
    ++steps;
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_Steps);

void BM_BuildLabelTable999(benchmark::State& state) {
  std::string s;
  // Counting from 1000000 keeps all 999 names distinct and equally long, L1000000 to L1000998.
  for (int i = 0; i < 999; ++i) s += ":L" + std::to_string(1000000 + i) + "\r\ntext line of a page\r\n\r\n";
  MemoryFileStore files;
  files.Put("s.plt", s);
  Trace trace;
  HeadlessPlatform platform(files, trace);
  Engine engine(platform);
  // Opened once outside the loop, so only building the table is timed.
  OpenScriptFile(engine, "s.plt");
  for (auto _ : state) {
    BuildLabelTable(engine);
    benchmark::DoNotOptimize(engine.script.tagcount);
  }
}
BENCHMARK(BM_BuildLabelTable999);

void BM_ScanArgs(benchmark::State& state) {
  for (auto _ : state) {
    // One string and nine integers, ten arguments in all.
    ScanResult r = ScanArgs("LoadPutBMP( BG01 , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\n",
                            "LoadPutBMP( %s , %d , %d , %d , %d , %d , %d , %d , %d , %d )");
    benchmark::DoNotOptimize(r.count);
  }
}
BENCHMARK(BM_ScanArgs);

}  // namespace
