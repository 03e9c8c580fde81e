/*
 * Turns the display size and the command line into a main window with an engine behind it. Folders
 * and default settings are stored first, because creating the window already runs the start-up
 * that uses them. A requested starting place is only kept at that stage; ApplyWarp carries it out
 * later, on an engine that has started.
 */
#include "shell/entry.h"

#include "core/bytes.h"
#include "core/menu_bar.h"
#include "reader/labels.h"
#include "resources/icon.h"
#include "resources/menu.h"
#include "resources/texts.h"
#include "screens/title_menu.h"
#include "shell/lifecycle.h"
#include "shell/window_proc.h"

namespace quillo {

bool IsTallScreen(const DisplayMetrics& d) {
  auto full = static_cast<uint16_t>(d.full_screen_client_height);
  // With a caption of 20, a client height of 500 is not tall and 501 is.
  return d.caption_height + kScreenHeight < full;
}

WindowSpec MainWindowSpec(bool tall) {
  WindowSpec spec;
  spec.class_name = "quillo";
  spec.title = texts::kTitle;
  spec.icon = &ProgramIcon();
  spec.caption = tall;
  if (tall) spec.menu = MenuBar101();
  return spec;
}

void OpenMainWindow(Engine& e, std::string_view command_line, const SettingChanges& changes,
                    std::string_view base_dir) {
  WindowSpec spec = MainWindowSpec(IsTallScreen(e.platform.Display()));
  ApplyCommandLine(e, command_line, base_dir);
  e.shell.settingChanges = changes;
  e.settings.MusicOn = 1;
  e.settings.MsgWait = 1;
  e.platform.CreateMainWindow(spec, [&e](const Message& m) { return WindowProc(e, m); });
}

void RequestWarp(Engine& e, const WarpRequest& warp) { e.shell.warp = warp; }

void ApplyWarp(Engine& e) {
  const WarpRequest& w = e.shell.warp;
  if (!e.platform.WindowAlive()) return;  // the start-up ended the program
  if (w.scenario < 0) {
    // No script is opened here: the name is only tested, and the jump takes just the label.
    if (!w.script.empty() && !w.label.empty()) JumpToTag(e, w.label);
  } else if (w.label.empty() || w.label == kStartLabel) {
    // The start screen's button: mode 2 until the script's SetMode( PLAY ).
    e.core.EngineMode = mode::kStartSelect;
    EnableLoadItems(e, true);
    OpenScenarioScript(e, w.script, kStartLabel);
    ForgetEarlierGame(e);
  } else if (w.label == kBonusLabel) {
    e.core.EngineMode = mode::kBonusSelect;
    OpenScenarioScript(e, w.script, kBonusLabel);
    FillSeenScenes(e, w.scenario);
  } else {
    // Inside the story: what its start has set on the way there.
    e.core.EngineMode = w.mode;
    e.core.ScenarioNo = w.scenario;
    EnableLoadItems(e, true);
    OpenScenarioScript(e, w.script, w.label);
    ForgetEarlierGame(e);
  }
  // Written after the branches, so the requested values stand over whatever those calls left in
  // the same entries.
  for (const auto& [n, v] : w.flags) e.flag.flags[n] = v;
  for (const auto& [n, v] : w.flags2) e.flag.flags2[n] = v;
}

}  // namespace quillo
