#pragma once
// A fresh engine on the headless backend with its files in memory, or on
// disk in a game folder of its own.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "platform/file_store.h"
#include "platform/headless/headless_platform.h"
#include "platform/trace.h"

namespace quillo::test {

// UTF-8 text as Shift-JIS bytes; fails the test when it cannot be written.
std::string Sjis(std::string_view utf8);

// Script lines (UTF-8) as a Shift-JIS file with CR LF after every line.
std::string ScriptText(std::initializer_list<std::string_view> lines);

struct Harness {
  Harness();
  // The files on disk: `root` is the game folder (made if missing), as the
  // runners have it.
  explicit Harness(const std::filesystem::path& root);

  MemoryFileStore files;
  std::unique_ptr<DiskFileStore> disk;  // set: the files are on disk below `root`
  std::filesystem::path root;
  Trace trace;
  HeadlessPlatform platform{files, trace};
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(platform);
  Engine& e = *engine;

  // Writes a file of the game (`\` or `/` between folders), in memory or on disk.
  void Put(std::string_view name, std::string_view bytes);
  // Writes a script file from UTF-8 lines.
  void Script(std::string_view name, std::initializer_list<std::string_view> lines);
  // Creates the window as the program does: the engine starts and opens quill.plt.
  void Start(std::string_view command_line = {});
  // Input, delivered at once.
  void Click(int x, int y);
  void RightClick(int x, int y);
  void Key(uint32_t code);  // down and up
  void Input(MsgKind kind, uint32_t wparam = 0, uint32_t lparam = 0);
  // Advances the virtual clock, delivering every tick on the way.
  void Run(uint64_t ms) { platform.Advance(ms); }
  // Delivers ticks until timer 1 has ticked `n` times, or nothing is left to
  // deliver, or the script waits for input (no step timer, reveal or staff
  // roll runs), or no step came for kStepsPatienceMs of virtual time.
  void Steps(int n);
  static constexpr uint64_t kStepsPatienceMs = 600000;
  int step_ticks = 0;        // ticks of timer 1 that ran a step
  int dropped_ticks = 0;     // ticks of timer 1 that arrived while EventBusy was set
  int timer_ticks[16] = {};  // ticks delivered, by timer id

  // The trace entries of one call, as JSON lines.
  std::vector<std::string> Calls(std::string_view call) const;
  int Count(std::string_view call) const { return trace.Count(call); }
  // The lines of every page shown, in UTF-8, one string per page ("|" between lines).
  std::vector<std::string> Pages() const;
};

// A small valid wave file (PCM, mono, 8000 Hz) of `bits` per sample, with
// `data_bytes` of sound (at 8 bits, 8 bytes a millisecond).
std::string WaveFile(int bits, size_t data_bytes = 64);

// A file on disk, whole (empty when it cannot be read).
std::string ReadHostFile(const std::filesystem::path& path);

// The value of "key" in a JSON trace line, as written (strings keep their quotes).
std::string JsonField(const std::string& line, std::string_view key);

}  // namespace quillo::test
