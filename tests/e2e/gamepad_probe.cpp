// gamepad_probe: the program in its real window, driven by a game
// controller that SDL's virtual joystick plays, for the window test
// (gamepad_window_test.sh):
//   gamepad_probe GAME_DIR TRACE
// A thread presses the controller's buttons one after the other, each once
// the trace shows the program ready for it; the test reads the trace.

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/options.h"
#include "app/window_run.h"

namespace {

// Plays a virtual controller from a second thread while the main thread runs the program's window.
// main attaches and opens the pad, then starts Drive, which presses a button, polls the trace for
// its effect and goes on to the next. The trace path is the state both threads share: main sets it
// before the thread starts and nothing writes it later. Drive ends by pushing SDL_QUIT, and main
// joins it before shutting SDL down.
std::string g_trace;

// The number of trace lines holding `text`.
int Count(const std::string& text) {
  // Reopened and read from the top at each call, so counts cover the whole run so far; a file that
  // does not exist yet gives 0.
  std::ifstream in(g_trace);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(text) != std::string::npos;
  return n;
}

// Waits up to 10 s for `count` trace lines holding `text`.
bool WaitFor(const std::string& text, int count = 1) {
  // 200 polls 50 ms apart make the 10 s. As counts never start over, waiting for a repeat needs a
  // higher `count`: 2 for the second such line.
  for (int i = 0; i < 200; ++i) {
    if (Count(text) >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::printf("probe: no %d trace lines with %s\n", count, text.c_str());
  return false;
}

// Returns the new pad's device index, negative on failure.
int Attach() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // One bit for each button, from bit 0 up; the axes likewise, where 6 axes give (1 << 6) - 1 =
  // 63.
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "quillo test pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index >= 0 && !SDL_IsGameController(index)) {
    // The buttons and axes in SDL's own order, should SDL not map it by itself.
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    std::string mapping = std::string(guid) +
                          ",quillo test pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                          "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,"
                          "lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
    SDL_GameControllerAddMapping(mapping.c_str());
  }
  return index;
}

// A trigger reads 0 at its raw axis's lowest value.
constexpr int16_t kTriggerOff = -32768;

// A raw 0 is the middle of a trigger's range and would read as half pulled, so this comes before
// the program looks at the pad.
void Rest(SDL_Joystick* pad) {
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerOff);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerOff);
}

void Hold(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// SDL samples a virtual pad's state when it updates, so a press let go at once could pass unseen;
// the second pause keeps two presses apart.
void Press(SDL_Joystick* pad, int button) {
  SDL_JoystickSetVirtualButton(pad, button, 1);
  Hold(120);
  SDL_JoystickSetVirtualButton(pad, button, 0);
  Hold(120);
}

void Drive(SDL_Joystick* pad) {
  // The first wait to fail skips the rest and the whole button sequence, but not the replugging
  // and the quit below.
  bool ok = WaitFor("\"call\":\"Controller\",\"connected\":true") && WaitFor("\"kind\":\"mousemove\"") &&
            WaitFor("\"id\":40001,\"enabled\":true");
  if (ok) {
    std::puts("probe: A");
    Press(pad, SDL_CONTROLLER_BUTTON_A);
    WaitFor("\"kind\":\"lbuttondown\"");
    // The 2 asks for a new line, since the first was already matched before the press.
    WaitFor("\"id\":40001,\"enabled\":true", 2);
    std::puts("probe: the stick right, then the d-pad down");
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Hold(400);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    Hold(400);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
    Hold(200);
    std::puts("probe: the right trigger held");
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Hold(800);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerOff);
    WaitFor("\"kind\":\"keyup\",\"code\":17");
    std::puts("probe: Start, then B");
    Press(pad, SDL_CONTROLLER_BUTTON_START);
    Hold(300);
    Press(pad, SDL_CONTROLLER_BUTTON_B);
    WaitFor("\"call\":\"PopupMenu\"");
    std::puts("probe: the left shoulder, then the right");
    Press(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    WaitFor("\"call\":\"History\",\"open\":true");
    Press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    WaitFor("\"call\":\"History\",\"open\":false");
    std::puts("probe: Y");
    Press(pad, SDL_CONTROLLER_BUTTON_Y);
    WaitFor("\"call\":\"AutoAdvanceMark\",\"shown\":true");
    Hold(300);
    Press(pad, SDL_CONTROLLER_BUTTON_Y);
    WaitFor("\"call\":\"AutoAdvanceMark\",\"shown\":false");
  }
  std::puts("probe: unplugged and plugged in again");
  int index = -1;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickIsVirtual(i)) index = i;
  }
  if (index >= 0) SDL_JoystickDetachVirtual(index);
  // The loss must be in the trace before a new pad is attached, so that the two connections stay
  // distinct.
  WaitFor("\"call\":\"Controller\",\"connected\":false");
  int again = Attach();
  SDL_Joystick* pad2 = again >= 0 ? SDL_JoystickOpen(again) : nullptr;
  if (pad2) Rest(pad2);
  if (pad2 && WaitFor("\"call\":\"Controller\",\"connected\":true", 2)) {
    // Counted just before the press, because earlier clicks depend on which steps ran: after one
    // click, this waits for the second.
    int clicks = Count("\"kind\":\"lbuttondown\"");
    Press(pad2, SDL_CONTROLLER_BUTTON_A);
    WaitFor("\"kind\":\"lbuttondown\"", clicks + 1);
  }
  Hold(300);
  std::puts("probe: done");
  // Reached on each path through Drive, even when waits timed out.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gamepad_probe GAME_DIR TRACE\n");
    return 2;
  }
  g_trace = argv[2];
  if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "gamepad_probe: %s\n", SDL_GetError());
    return 2;
  }
  int index = Attach();
  SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (!pad) {
    std::fprintf(stderr, "gamepad_probe: no virtual joystick: %s\n", SDL_GetError());
    return 2;
  }
  Rest(pad);
  // From here a relative TRACE is looked up in the game folder.
  if (::chdir(argv[1]) != 0) return 2;
  quillo::ProgramOptions o;
  o.scale = 1;
  o.run.trace_file = g_trace;
  std::thread driver(Drive, pad);
  int code = quillo::RunWindowed(o);
  // Drive still uses SDL and the pad until it returns, so SDL_Quit has to wait for it.
  driver.join();
  SDL_Quit();
  // The run's own code; a wait that timed out shows only in the printed lines.
  return code;
}
