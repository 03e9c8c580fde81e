/*
 * Runs a whole engine inside a test, on a headless platform with a virtual clock, and reads back
 * what it did from the trace. Files go in first through Put or Script, then Start creates the
 * window and the engine with it. The window's callback counts timer ticks before passing each
 * message to WindowProc, and Steps moves the clock until those counts reach its target. Input
 * posts a message and pumps it at once, so its effects can be checked on return. Calls picks
 * entries out of the kept trace lines, and JsonField takes single values from them.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/codec.h"
#include "shell/entry.h"
#include "shell/lifecycle.h"
#include "shell/window_proc.h"

namespace quillo::test {

std::string Sjis(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(Utf8ToSjis(utf8, out)) << "no Shift-JIS form: " << utf8;
  return out;
}

std::string ScriptText(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += Sjis(line);
    out += "\r\n";
  }
  return out;
}

Harness::Harness() {
  // Calls and Pages search the stored lines, so the trace has to keep them.
  trace.KeepLines(true);
  platform.SetStepCost(0);  // transitions take no virtual time unless a test says so
}

// The members are built in the order they are declared. disk comes before platform, which takes a
// reference to the store, and the engine is built on that platform last.
Harness::Harness(const std::filesystem::path& game)
    : disk(std::make_unique<DiskFileStore>(game.string())), root(game), platform{*disk, trace} {
  std::filesystem::create_directories(game);
  trace.KeepLines(true);
  platform.SetStepCost(0);
}

void Harness::Put(std::string_view name, std::string_view bytes) {
  if (!disk) {
    files.Put(name, bytes);
    return;
  }
  std::string relative(name);
  // Game names may use backslashes, so `voice\v001.SAY` becomes voice/v001.SAY below the root.
  for (char& c : relative) c = c == '\\' ? '/' : c;
  std::filesystem::path path = root / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void Harness::Script(std::string_view name, std::initializer_list<std::string_view> lines) {
  Put(name, ScriptText(lines));
}

void Harness::Start(std::string_view command_line) {
  WindowSpec spec = MainWindowSpec(IsTallScreen(platform.Display()));
  // The options must be in place before the window is created, because creating it starts the
  // engine.
  ApplyCommandLine(e, command_line);
  platform.CreateMainWindow(spec, [this](const Message& m) {
    // EventBusy is read before WindowProc runs, so the tick is sorted by the state it arrived in.
    // Dropped ticks do not count toward the target of Steps.
    if (m.kind == MsgKind::Timer && m.wparam == 1) ++(e.shell.EventBusy ? dropped_ticks : step_ticks);
    // The test on the id keeps the index inside the array of 16.
    if (m.kind == MsgKind::Timer && m.wparam < 16) ++timer_ticks[m.wparam];
    return WindowProc(e, m);
  });
  platform.Pump();
}

void Harness::Input(MsgKind kind, uint32_t wparam, uint32_t lparam) {
  platform.PostInput(Message{kind, wparam, lparam});
  platform.Pump();
}

void Harness::Click(int x, int y) {
  // The pointer is moved first, so the screen has it at the clicked place before the button goes
  // down.
  Input(MsgKind::MouseMove, 0, PackPoint(x, y));
  Input(MsgKind::LButtonDown, 1, PackPoint(x, y));
  Input(MsgKind::LButtonUp, 0, PackPoint(x, y));
}

void Harness::RightClick(int x, int y) {
  Input(MsgKind::MouseMove, 0, PackPoint(x, y));
  Input(MsgKind::RButtonDown, 2, PackPoint(x, y));
  Input(MsgKind::RButtonUp, 0, PackPoint(x, y));
}

void Harness::Key(uint32_t code) {
  Input(MsgKind::KeyDown, code, 1);
  Input(MsgKind::KeyUp, code, 0xC0000001u);
}

std::string WaveFile(int bits, size_t data_bytes) {
  // Wave files store numbers with the lowest byte first.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data(data_bytes, '\x40');
  // PCM, one channel, 8000 samples a second, then bytes a second, bytes a sample and bits a
  // sample. For 16 bits the last three are 16000, 2 and 16.
  std::string fmt = u16(1) + u16(1) + u32(8000) + u32(8000 * bits / 8) + u16(uint16_t(bits / 8)) + u16(uint16_t(bits));
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(uint32_t(data.size())) + data;
  // The RIFF size leaves out its own 8 bytes of header. With 64 bytes of sound it is 4 + 24 + 8 +
  // 64 = 100.
  return "RIFF" + u32(uint32_t(body.size())) + body;
}

std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Harness::Steps(int n) {
  int target = step_ticks + n;
  // Timers that tick on while the script waits for input (the click
  // indicator, the pointer, the blinks) would keep this going for ever: it
  // stops when neither the step timer, the reveal in its place nor the
  // staff roll runs, and after a long time without a step.
  auto waits_for_input = [this] { return e.script.ActiveTimer == 0 && !platform.TimerRunning(timer::kScroll); };
  uint64_t last_step = platform.now();
  int seen = step_ticks;
  while (step_ticks < target && !waits_for_input() && platform.now() - last_step < kStepsPatienceMs &&
         platform.AdvanceToNextTick(UINT64_MAX)) {
    // The patience runs from the latest step, not from the call, so a long run goes on while steps
    // keep coming.
    if (step_ticks != seen) {
      seen = step_ticks;
      last_step = platform.now();
    }
  }
}

std::vector<std::string> Harness::Calls(std::string_view call) const {
  std::vector<std::string> out;
  // The closing quote is part of the search, so "Speak" does not match "SpeakStop".
  std::string needle = "\"call\":\"" + std::string(call) + "\"";
  for (const std::string& line : trace.lines()) {
    if (line.find(needle) != std::string::npos) out.push_back(line);
  }
  return out;
}

std::vector<std::string> Harness::Pages() const {
  std::vector<std::string> pages;
  for (const std::string& line : Calls("Page")) {
    std::string lines = JsonField(line, "lines");
    std::string page;
    size_t i = 0;
    while ((i = lines.find('"', i)) != std::string::npos) {
      size_t end = lines.find('"', i + 1);
      if (!page.empty()) page += "|";
      page += lines.substr(i + 1, end - i - 1);
      i = end + 1;
    }
    pages.push_back(page);
  }
  return pages;
}

std::string JsonField(const std::string& line, std::string_view key) {
  std::string needle = "\"" + std::string(key) + "\":";
  size_t at = line.find(needle);
  if (at == std::string::npos) return {};
  size_t start = at + needle.size();
  size_t i = start;
  int depth = 0;
  bool in_string = false;
  for (; i < line.size(); ++i) {
    char c = line[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"')
      in_string = true;
    else if (c == '[' || c == '{')
      ++depth;
    else if (c == ']' || c == '}') {
      // A closing bracket at depth 0 belongs to the object around the value and ends it, as a
      // comma there does. In {"a":[1,2],"b":3} the comma inside the list is at depth 1, so "a"
      // gives [1,2] and "b" gives 3.
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0)
      break;
  }
  return line.substr(start, i - start);
}

}  // namespace quillo::test
