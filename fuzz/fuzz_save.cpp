// Loads a save file made from the input and plays on for a few virtual
// seconds on the headless backend. The first byte chooses the form: odd,
// the rest of the input is the file as it stands; even, the rest is a list
// of (offset low, offset high, byte) patches over a whole save of a small
// scene, so that the fuzzer reaches past the load's checks into the scene
// it rebuilds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine.h"
#include "graphics/x256.h"
#include "platform/file_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/trace.h"
#include "save/save_slots.h"
#include "shell/window_proc.h"

namespace {

using namespace quillo;

constexpr uint64_t kVirtualMs = 4000;

std::string Picture() {
  std::vector<uint8_t> pixels(16 * 8);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 3);
  std::vector<uint8_t> f = EncodeX256(16, 8, {0, 0, 0, 255, 255, 255, 255, 0, 0}, pixels, true);
  return std::string(f.begin(), f.end());
}

const char kScene[] =
    "SetMode( PLAY )\r\nCustumup(0)\r\nLoadPutBMP( A , 0 , 0 , 16 , 8 , 0 , 0 , 0 , 1 , 1 )\r\n"
    "LoadBMP( A , 3 , 0 )\r\nMesWindowCreate( w )\r\n"
    "MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )\r\nChangeMusic( m.mid )\r\n"
    "SetFlag2( 2 , 5 )\r\na page\r\n\r\nWaitClick\r\nLoadData( 0 )\r\nSetFlag( 1 )\r\nWaitClick\r\n";

void PutGame(MemoryFileStore& files) {
  static const std::string picture = Picture();
  files.Put("quill.plt", kScene);
  files.Put("other.plt", ":START___\r\nSetFlag( 1 )\r\nline\r\n\r\nWaitClick\r\n");
  for (const char* name : {"A.BMP", "trap\\A.BMP", "inga\\A.BMP", "i_am_i\\A.BMP", "dream\\A.BMP", "tuishi\\A.BMP"}) {
    files.Put(name, picture);
  }
}

// A whole save of the scene, made once by the engine itself.
const std::string& Template() {
  static const std::string bytes = [] {
    MemoryFileStore files;
    PutGame(files);
    Trace trace;
    HeadlessPlatform platform(files, trace);
    platform.SetStepCost(1);
    Engine engine(platform);
    platform.Create([&](const Message& m) { return WindowProc(engine, m); });
    platform.Advance(2000);
    platform.QueueAnswer(mb::kIdYes);
    SaveCommand(engine, 0);
    return files.Get("savedata.000").value_or(std::string());
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string file;
  if (data[0] & 1) {
    file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    file = Template();
    for (size_t i = 1; i + 2 < size && !file.empty(); i += 3) {
      size_t at = (data[i] | (data[i + 1] << 8)) % file.size();
      file[at] = static_cast<char>(data[i + 2]);
    }
  }
  MemoryFileStore files;
  PutGame(files);
  files.Put("savedata.000", file);
  Trace trace;
  HeadlessPlatform platform(files, trace);
  platform.SetTimeLimit(kVirtualMs);
  platform.SetStepCost(1);
  Engine engine(platform);
  platform.Create([&](const Message& m) { return WindowProc(engine, m); });
  platform.Advance(kVirtualMs / 2);
  // The load from the script line, and once more from the menu.
  platform.PostInput(Message{MsgKind::LButtonDown, 1, 0});
  platform.Advance(kVirtualMs / 4);
  platform.PostInput(Message{MsgKind::Command, 40006, 0});
  platform.Advance(kVirtualMs / 4);
  if (platform.WindowAlive()) platform.SendClose();
  return 0;
}
