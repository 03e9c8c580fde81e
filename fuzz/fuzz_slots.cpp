// Reads any byte string as the details and thumbnail of a slot of the save
// and load screen, beside a whole save the engine wrote. The first byte
// chooses the form: odd, the rest is the details file as it stands (the
// thumbnail the engine's own); even, the rest is a list of (offset low,
// offset high, byte) patches over the details and the thumbnail the engine
// wrote, so that the fuzzer reaches past the hashes. Whatever they hold, the
// slot lists as the game it is, its texts within their fields, a thumbnail
// only of the thumbnail's size; the details the engine writes list back as
// it wrote them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine.h"
#include "graphics/x256.h"
#include "platform/file_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/trace.h"
#include "save/slot_store.h"
#include "screens/title_menu.h"
#include "shell/window_proc.h"

namespace {

using namespace quillo;

constexpr int kSlot = 10;

std::string Picture() {
  std::vector<uint8_t> pixels(640 * 480);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 7 % 3);
  std::vector<uint8_t> f = EncodeX256(640, 480, {0, 0, 0, 255, 255, 255, 255, 0, 0}, pixels, true);
  return std::string(f.begin(), f.end());
}

const char kScene[] =
    "Custumup(0)\r\nSetMode( PLAY )\r\nDrawSw( 0 )\r\nLoadPutBMP( A , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )\r\n"
    "a page of the scene\r\n\r\nWaitClick\r\n";

// The game, its slot and what the engine wrote beside it, made once.
struct World {
  MemoryFileStore files;
  Trace trace;
  HeadlessPlatform platform{files, trace};
  Engine engine{platform};
  SlotFiles names;
  std::string details, picture;
  World() {
    files.Put("quill.plt", kScene);
    files.Put("trap\\A.BMP", Picture());
    platform.SetStepCost(1);
    platform.Create([this](const Message& m) { return WindowProc(engine, m); });
    platform.Advance(2000);
    if (!SaveIntoSlot(engine, kSlot)) __builtin_trap();
    names = FilesOfSlot(engine, kSlot);
    details = files.Get(names.details).value_or("");
    picture = files.Get(names.picture).value_or("");
    SlotListing own = ListSlot(engine, kSlot);
    if (own.when.empty() || own.first_line != "a page of the scene" || !own.thumbnail) __builtin_trap();
    trace.KeepLines(false);
  }
};

World& TheWorld() {
  static World* world = new World();  // lives for the run
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  World& w = TheWorld();
  std::string details, picture = w.picture;
  if (data[0] & 1) {
    details.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    std::string both = w.details + w.picture;
    for (size_t i = 1; i + 2 < size; i += 3) {
      size_t at = (data[i] | (data[i + 1] << 8)) % both.size();
      both[at] = static_cast<char>(data[i + 2]);
    }
    details = both.substr(0, w.details.size());
    picture = both.substr(w.details.size());
  }
  w.files.Put(w.names.details, details);
  w.files.Put(w.names.picture, picture);
  SlotListing s = ListSlot(w.engine, kSlot);
  if (s.state != SlotListing::State::kGame || s.title != ScenarioTitle(0)) __builtin_trap();
  if (s.when.size() > 16 || s.first_line.size() > 80) __builtin_trap();
  if (s.first_line.find('\n') != std::string::npos) __builtin_trap();
  if (s.thumbnail && (s.thumbnail->width != kThumbnailWidth || s.thumbnail->height != kThumbnailHeight ||
                      s.thumbnail->pixels.size() != size_t{kThumbnailWidth} * kThumbnailHeight)) {
    __builtin_trap();
  }
  // The details and the thumbnail as the engine wrote them list as it wrote them.
  if (details == w.details && picture == w.picture && (s.when.empty() || !s.thumbnail)) __builtin_trap();
  return 0;
}
