// start_pad_probe: the program started without a game folder in its real
// window, the start screen driven by a game controller that SDL's virtual
// joystick plays, for start_pad_window_test.sh:
//   start_pad_probe EMPTY_DIR TRACE SAVE_PREFIX
// A thread presses the d-pad and the buttons, each once the trace shows the
// screen ready for it: down to "open a game folder…", A opens the chooser of
// its own, B goes back to the list, up to the demo game, A starts it.

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "app/options.h"
#include "app/window_run.h"

namespace {

std::string trace_path;  // the trace the program writes

int Count(const std::string& text) {
  std::ifstream in(trace_path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(text) != std::string::npos;
  return n;
}

// Waits up to 10 s for a trace line holding `text`.
bool WaitFor(const std::string& text) {
  for (int i = 0; i < 200; ++i) {
    if (Count(text) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::printf("probe: no trace line with %s\n", text.c_str());
  return false;
}

void Hold(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Press(SDL_Joystick* pad, int button) {
  SDL_JoystickSetVirtualButton(pad, button, 1);
  Hold(120);
  SDL_JoystickSetVirtualButton(pad, button, 0);
  Hold(200);
}

void Drive(SDL_Joystick* pad) {
  if (WaitFor("\"call\":\"StartScreen\",\"shown\":true")) {
    Hold(300);
    std::puts("probe: down, A");
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(pad, SDL_CONTROLLER_BUTTON_A);
    if (WaitFor("\"call\":\"StartScreen\",\"chooser\":\"own\"")) {
      std::puts("probe: B, up, A");
      Press(pad, SDL_CONTROLLER_BUTTON_B);
      Press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
      Press(pad, SDL_CONTROLLER_BUTTON_A);
      WaitFor("\"call\":\"Page\"");
    }
  }
  Hold(300);
  std::puts("probe: done");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: start_pad_probe EMPTY_DIR TRACE SAVE_PREFIX\n");
    return 2;
  }
  trace_path = argv[2];
  if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "start_pad_probe: %s\n", SDL_GetError());
    return 2;
  }
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "quillo test pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (!pad) {
    std::fprintf(stderr, "start_pad_probe: no virtual joystick: %s\n", SDL_GetError());
    return 2;
  }
  if (::chdir(argv[1]) != 0) return 2;
  quillo::ProgramOptions o;
  o.scale = 1;
  o.run.trace_file = trace_path;
  o.run.command_line = argv[3];  // the game's files go there, not into the demo's folder
  std::thread driver(Drive, pad);
  int code = quillo::RunWindowed(o);
  driver.join();
  SDL_Quit();
  return code;
}
