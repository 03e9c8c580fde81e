// Reads any byte string as "config.qlx" at start-up. The records hold the
// file's bytes (what it lacks keeps the defaults), and the file written
// back holds the same bytes. The reader takes only the records' 818 bytes,
// so whatever follows them in the input picks a road through the title
// screens that the values lead on: the bonus screen's locks (EndFlags), the
// scenes seen (LookFlags into flags2, where CheckFlg2 and LastJuge read
// them), the music and the message wait, and the staff roll once every
// scenario has ended; then the shut-down writes the file again.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/engine.h"
#include "platform/file_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/message.h"
#include "platform/trace.h"
#include "shell/config.h"
#include "shell/entry.h"

namespace {

using namespace quillo;

constexpr uint64_t kVirtualMs = 6000;

const char kTitle[] =
    "SetMode( LOGO )\r\nChangeMusic( m.mid )\r\n:MMENU___\r\nCheckAllEnd\r\nWait(0050)\r\nSetMode( MMENU )\r\n"
    "MainMenu\r\n";
// Every scenario's bonus part branches on the scenes seen.
const char kScenario[] =
    ":START___\r\nSetMode( PLAY )\r\nSetEndFlag\r\nSetLookFlag( 1 )\r\nLoadPilot( quill.plt , MMENU___ )\r\n"
    ":OMAKE___\r\nSetMode( OMAKE )\r\nMesWindowCreate( w )\r\n"
    "MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )\r\nCheckFlg2( 1 )\r\n    ONE_____\r\n"
    "    TWO_____\r\n}\r\n:ONE_____\r\none\r\n\r\nWaitClick\r\n:TWO_____\r\nCheckFlg2( 79 )\r\n    ONE_____\r\n"
    "    THREE___\r\n    ONE_____\r\n}\r\n:THREE___\r\nLastJuge\r\nLoadPilot( quill.plt , MMENU___ )\r\n";

void PutGame(MemoryFileStore& files) {
  files.Put("quill.plt", kTitle);
  for (const char* name : {"trap.plt", "inga.plt", "i_am_i.plt", "dream.plt", "tuishi.plt"}) files.Put(name, kScenario);
}

struct Run {
  MemoryFileStore files;
  Trace trace;
  HeadlessPlatform platform{files, trace};
  Engine engine{platform};
  explicit Run(const std::string* config) {
    PutGame(files);
    if (config) files.Put(kConfigName, *config);
    platform.SetTimeLimit(kVirtualMs);
    platform.SetStepCost(1);
    OpenMainWindow(engine, "");
    platform.Pump();
  }
};

// The file written by a first start with no configuration file (started:
// the window opened; else the engine's records before a start).
const std::string& Defaults(bool started) {
  static const std::array<std::string, 2> bytes = [] {
    Run run(nullptr);
    if (!WriteConfig(run.engine)) __builtin_trap();
    MemoryFileStore files;
    Trace trace;
    HeadlessPlatform platform(files, trace);
    Engine engine(platform);
    if (ReadConfig(engine) || !WriteConfig(engine)) __builtin_trap();
    return std::array<std::string, 2>{files.Get(kConfigName).value_or(std::string()),
                                      run.files.Get(kConfigName).value_or(std::string())};
  }();
  return bytes[started];
}

// What reading `config` over `defaults` and writing it back gives.
std::string Expected(const std::string& defaults, const std::string& config) {
  if (defaults.size() != kConfigSize) __builtin_trap();
  std::string expected = defaults;
  expected.replace(0, std::min(config.size(), kConfigSize), config, 0, kConfigSize);
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string config(reinterpret_cast<const char*>(data), size);
  if (size <= kConfigSize) {
    // The reader alone: what was read, written back, is the file's bytes
    // over the records as they were.
    MemoryFileStore files;
    files.Put(kConfigName, config);
    Trace trace;
    HeadlessPlatform platform(files, trace);
    Engine engine(platform);
    if (!ReadConfig(engine) || !WriteConfig(engine)) __builtin_trap();
    if (files.Get(kConfigName) != Expected(Defaults(false), config)) __builtin_trap();
    return 0;
  }
  Run run(&config);
  if (!WriteConfig(run.engine) || run.files.Get(kConfigName) != Expected(Defaults(true), config)) __builtin_trap();
  // The rest of the input: a road through the title screens, two bytes a
  // step: the button row (top, list, bonus) and the button.
  static constexpr int kTopY[] = {127, 244, 351};
  static constexpr int kListY[] = {79, 159, 240, 320, 400};
  static constexpr int kBonusY[] = {47, 119, 194, 266, 338, 410};
  HeadlessPlatform& p = run.platform;
  p.Advance(500);
  for (size_t i = kConfigSize; i + 1 < size && p.WindowAlive() && p.now() < kVirtualMs; i += 2) {
    int y = 0;
    uint8_t b = data[i + 1];
    switch (data[i] % 4) {
      case 0: y = kTopY[b % 3]; break;
      case 1: y = kListY[b % 5]; break;
      case 2: y = kBonusY[b % 6]; break;
      default: y = 380 + b % 80; break;  // a page's click, or a miss
    }
    uint32_t at = PackPoint(320, y);
    p.PostInput(Message{MsgKind::MouseMove, 0, at});
    p.PostInput(Message{MsgKind::LButtonDown, 1, at});
    p.PostInput(Message{MsgKind::LButtonUp, 0, at});
    p.Advance(250);
  }
  if (p.WindowAlive()) p.SendClose();
  // The shut-down wrote the records as they stand: read back they are the same.
  const Engine& e = run.engine;
  std::string written = run.files.Get(kConfigName).value_or(std::string());
  if (written.size() != kConfigSize) __builtin_trap();
  MemoryFileStore again_files;
  PutGame(again_files);
  again_files.Put(kConfigName, written);
  Trace again_trace;
  HeadlessPlatform again(again_files, again_trace);
  Engine back(again);
  OpenMainWindow(back, "");
  again.Pump();
  for (int s = 0; s < kScenarioCount; ++s) {
    if (back.flag.EndFlags[s] != e.flag.EndFlags[s]) __builtin_trap();
    for (int n = 0; n < kFlagCount; ++n) {
      if (back.flag.LookFlags[s][n] != e.flag.LookFlags[s][n]) __builtin_trap();
    }
  }
  if (back.settings.MusicOn != e.settings.MusicOn || back.settings.MsgWait != e.settings.MsgWait) __builtin_trap();
  if (again.WindowAlive()) again.SendClose();
  return 0;
}
