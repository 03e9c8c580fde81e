#include "shell/entry.h"

#include "core/bytes.h"
#include "resources/icon.h"
#include "resources/menu.h"
#include "resources/texts.h"
#include "shell/lifecycle.h"
#include "shell/window_proc.h"

namespace quillo {

bool IsTallScreen(const DisplayMetrics& d) {
  auto full = static_cast<uint16_t>(d.full_screen_client_height);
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

}  // namespace quillo
