// Runs any byte string as the start script for a few virtual seconds on the
// headless backend. Every jump, switch and block reader meets the input.
// Each run is bounded: three virtual seconds, with every transition step
// costing 5 virtual ms (a fine dissolve 125 ms), so that a script looping
// over pictures ends after a few dozen transitions instead of hundreds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/engine.h"
#include "graphics/x256.h"
#include "platform/file_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/trace.h"
#include "shell/window_proc.h"

namespace {

constexpr uint64_t kVirtualMs = 3000;
constexpr uint64_t kStepCostMs = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillo;
  MemoryFileStore files;
  std::string script(reinterpret_cast<const char*>(data), size);
  files.Put("quill.plt", script);
  // A second script for switches and returns to land in, and a picture
  // where the picture commands look for "A".
  files.Put("other.plt", ":START___\r\nSetFlag( 1 )\r\nPop\r\n:OMAKE___\r\nGOTO START___\r\n");
  static const std::string picture = [] {
    std::vector<uint8_t> pixels(16 * 8);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 3);
    std::vector<uint8_t> f = EncodeX256(16, 8, {0, 0, 0, 255, 255, 255, 255, 0, 0}, pixels, true);
    return std::string(f.begin(), f.end());
  }();
  for (const char* name : {"A.BMP", "trap\\A.BMP", "inga\\A.BMP"}) files.Put(name, picture);
  Trace trace;
  HeadlessPlatform platform(files, trace);
  platform.SetTimeLimit(kVirtualMs);
  platform.SetStepCost(kStepCostMs);
  Engine engine(platform);
  platform.Create([&](const Message& m) { return WindowProc(engine, m); });
  platform.SetTimeLimit(kVirtualMs * 2);
  platform.Advance(kVirtualMs);
  // A waiting menu is answered a few times, an entry at a time, so that the
  // hover and the choice meet the input too.
  for (int round = 0; round < 4 && platform.WindowAlive() && engine.choice.MenuCount > 0; ++round) {
    const MenuEntry& m = engine.script.menutbl[round % engine.choice.MenuCount];
    uint32_t at = PackPoint(Wrapping(int64_t{m.left} - 15), Wrapping(int64_t{m.top} - 8));
    platform.PostInput(Message{MsgKind::MouseMove, 0, at});
    platform.PostInput(Message{MsgKind::LButtonDown, 1, at});
    platform.Advance(kVirtualMs / 4);
  }
  if (platform.WindowAlive()) platform.SendClose();
  return 0;
}
