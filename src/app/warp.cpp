/*
 * Completes a --warp request in the order script, scenario, label, and returns the first failure
 * as text. The request is changed in place even when the check fails, so RunWindowed works on a
 * copy and hands it on only after an empty answer. Names are looked up in Shift-JIS, and the
 * script's name is turned back to UTF-8 for messages.
 */
#include "app/warp.h"

#include "app/lint/script_model.h"
#include "app/lint/text.h"
#include "platform/codec.h"
#include "platform/file_store.h"
#include "screens/title_menu.h"
#include "script/control.h"
#include "shell/lifecycle.h"

namespace quillo {
namespace {

// The scenario whose button opens `script`, or -1.
int32_t TitleScenario(const std::string& script) {
  for (int s = 0; s < kScenarioCount; ++s) {
    // Only the request is lowered, so ScenarioScript has to give lower-case names.
    if (lint::Lower(script) == ScenarioScript(s)) return s;
  }
  return -1;
}

// The mode the nearest SetMode line above `line` sets, for a scenario.
int32_t ModeAbove(const lint::Script& s, int line) {
  int32_t found = mode::kPlay;
  for (const lint::Line& l : s.lines) {
    if (l.number >= line) break;
    if (!lint::StartsWith(l.text, "SetMode")) continue;
    std::string_view text = l.text;
    size_t open = text.find('('), close = text.find(')');
    // With close before open, the length below would wrap around.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) continue;
    std::string word = lint::Lower(lint::Trimmed(text.substr(open + 1, close - open - 1)));
    for (const ModeName& n : kModeNames) {
      if (word == lint::Lower(n.word) && (n.mode == mode::kPlay || n.mode == mode::kBonus)) found = n.mode;
    }
  }
  return found;
}

std::string ScenarioScripts() {
  std::string names;
  for (int s = 0; s < kScenarioCount; ++s) names += (s ? ", " : "") + ScenarioScript(s);
  return names;
}

}  // namespace

std::string CheckWarp(const std::string& root, WarpRequest& warp) {
  if (warp.script.empty()) return {};
  // Scripts name each other in Shift-JIS; the command line is UTF-8.
  std::string sjis;
  if (Utf8ToSjis(warp.script, sjis)) warp.script = sjis;
  // A dot anywhere counts as an extension: "ev01" becomes "ev01.plt", "ev01.txt" stays.
  if (warp.script.find('.') == std::string::npos) warp.script += ".plt";
  std::string shown = SjisToUtf8(warp.script);
  DiskFileStore files(root);
  std::string host = files.Resolve(warp.script);
  std::vector<uint8_t> data;
  if (!files.Size(host) || !files.Read(host, data, SIZE_MAX))
    return "--warp: no script " + shown + " in the game folder";
  lint::Script s = lint::ReadScript(shown, data);
  bool start_script = lint::Lower(warp.script) == kStartScript;
  // A scenario given by the user wins, and the start script may go without one.
  if (warp.scenario < 0 && !start_script) warp.scenario = TitleScenario(warp.script);
  if (warp.scenario < 0 && !start_script) {
    return "--warp: no button of the title menu opens " + shown + " (its scenarios' scripts are " + ScenarioScripts() +
           "): --scenario N names the scenario it plays in";
  }
  if (warp.label.empty()) return {};
  std::string label_sjis;
  if (Utf8ToSjis(warp.label, label_sjis)) warp.label = label_sjis;
  char tag[kLabelNameSize];
  TagOf(warp.label, tag);
  if (!lint::HasLabel(s, tag)) {
    return "--warp: no label " + lint::Quote(warp.label) + " in " + shown + lint::LabelHint(s, warp.label, true);
  }
  for (const lint::Label& l : s.labels) {
    // The first label that answers decides the mode.
    if (LabelAnswers(l.name, tag)) {
      warp.mode = ModeAbove(s, l.line);
      break;
    }
  }
  return {};
}

}  // namespace quillo
