#include "support/harness.h"

#include <gtest/gtest.h>

#include "platform/codec.h"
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

Harness::Harness() { trace.KeepLines(true); }

void Harness::Script(std::string_view name, std::initializer_list<std::string_view> lines) {
  files.Put(name, ScriptText(lines));
}

void Harness::Start() {
  platform.Create([this](const Message& m) {
    if (m.kind == MsgKind::Timer && m.wparam == 1) ++(e.shell.EventBusy ? dropped_ticks : step_ticks);
    return WindowProc(e, m);
  });
  platform.Pump();
}

void Harness::Steps(int n) {
  int target = step_ticks + n;
  while (step_ticks < target && platform.AdvanceToNextTick(UINT64_MAX)) {
  }
}

std::vector<std::string> Harness::Calls(std::string_view call) const {
  std::vector<std::string> out;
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
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') ++depth;
    else if (c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0) break;
  }
  return line.substr(start, i - start);
}

}  // namespace quillo::test
