// Lints any byte string as the start script, beside a second script and a
// picture for its jumps and picture commands to find. Every reader of the
// check meets the input: lines, blocks, pages, labels and patterns.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/lint.h"
#include "platform/file_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillo;
  MemoryFileStore files;
  files.Put("quill.plt", std::string(reinterpret_cast<const char*>(data), size));
  files.Put("other.plt", ":START___\r\nSetFlag( 1 )\r\nPop\r\n:OMAKE___\r\nGOTO START___\r\n");
  for (const char* name : {"A.BMP", "trap\\A.BMP", "a.wav"}) files.Put(name, "x");
  LintScripts(files, {"quill.plt", "other.plt"});
  return 0;
}
