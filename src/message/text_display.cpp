#include "message/text_display.h"

#include <cstring>
#include <string>
#include <vector>

#include "script/dispatcher.h"
#include "script/script_file.h"
#include "resources/texts.h"
#include "shell/bytes.h"
#include "shell/debug_mode.h"
#include "sound/wave.h"

namespace quillo {
namespace {

bool StartsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

// The line's text up to its first CR, LF or zero byte.
std::string_view TextOf(const char* line) {
  size_t n = std::strcspn(line, "\r\n");
  return std::string_view(line, n);
}

}  // namespace

void ShowTextPage(Engine& e) {
  ScriptState& s = e.script;
  TextState& t = e.text;
  t.WindowShown = 1;
  t.AutoDelay = 0;
  t.PageLineCount = 0;
  std::vector<std::string> shown;
  bool ended = true;
  while (s.LineBuf[0] != '\r') {
    const char* line = s.LineBuf;
    if (StartsWith(line, "SetFontColor")) {
      t.TextColor = ColorFromRgb(ScanArgs(LineText(e), "SetFontColor(%lx)").Hex(0));
    } else if (StartsWith(line, "SetFont")) {
      t.CharSize = ScanArgs(LineText(e), "SetFont( %d )").Int(0);
    } else if (line[0] != '/') {
      size_t length = strnlen(line, kLineBufSize);
      if (t.PageLineCount < kPageLineCapacity) CopyField(t.PageLines[t.PageLineCount++], kPageLineSize, {line, length});
      shown.emplace_back(TextOf(line));
      t.AutoDelay += static_cast<int32_t>(20 * length);
    }
    if (!ReadScriptLine(e)) {
      ended = false;
      break;
    }
  }
  e.platform.Note("Page", {Lines("lines", shown), Int("AutoDelay", t.AutoDelay)});
  if (!ended) {
    e.platform.SendClose();
    return;
  }
  if (e.window.FrameMode == 0) RestartStepTimer(e, t.AutoDelay);
  if (e.window.FrameMode == 1) t.TextFlg = 1;
}

void ClearText(Engine& e) {
  e.text.TextFlg = 0;
  DebugLog(e, texts::kLogClearText);
  if (e.text.AutoDelay != 0 && e.control.ScenarioNo != 1) {
    e.text.AutoDelay = 0;
    StopWaveSound(e);
  }
}

void SetFontColor(Engine& e, const ScanResult& a) { e.text.TextColor = ColorFromRgb(a.Hex(0)); }

}  // namespace quillo
