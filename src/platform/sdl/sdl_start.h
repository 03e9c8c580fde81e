#pragma once
// The start screen in a window of its own, for a start without a game
// folder: the rows of a StartView drawn with Dear ImGui, its keys, the
// mouse and a game controller's d-pad and buttons, and the folder chooser
// (the desktop's portal where there is one, else the view's own). SDL types
// stay out of this header.

#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/start_view.h"
#include "platform/trace.h"

namespace quillo {

struct StartScreenOptions {
  std::string class_name = "quillo";  // the window class (WM_CLASS on X11)
  std::string title = "quillo";       // the window's title, UTF-8
  const Icon* icon = nullptr;
  int scale = 0;       // the window's size in 640x480 pictures; 0: the largest that fits
  bool portal = true;  // ask the desktop's file chooser portal first
};

// Shows the screen until the player chooses a game, whose folder it returns,
// or closes it (Esc on the list, the close button, a close signal): nothing.
// What happens is noted in `trace` (StartScreen). When no window could be
// made it returns nothing with the reason in `error`.
std::optional<std::string> RunStartScreen(StartView& view, Trace& trace, const StartScreenOptions& options,
                                          std::string& error);

}  // namespace quillo
