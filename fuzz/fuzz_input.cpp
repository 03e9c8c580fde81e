// Reads any byte string as the headless runner's input script. A script it
// accepts holds only actions with their values in range, on lines in order;
// written out again, one action a line, it reads back as the same actions;
// a refused script names a line that exists and keeps the actions before it,
// in printable ASCII whatever bytes the line held.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless/input_script.h"
#include "platform/message.h"
#include "platform/platform.h"

namespace {

using quillo::InputAction;
using K = InputAction::Kind;

// Asks KeyCodeForName about each name in turn, so no key codes are repeated here, and the first
// name that gives the code wins. A key whose name is missing from this list comes back as "?",
// which the entry point traps on, so a new key name has to be added here too.
std::string KeyName(uint32_t key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  for (const char* name :
       {"enter",  "esc",      "space",     "ctrl",     "left",     "up",        "right", "down", "f1",   "f11",
        "f12",    "pad-y",    "backspace", "num0",     "num1",     "num2",      "num3",  "num4", "num5", "num6",
        "num7",   "num8",     "num9",      "tab",      "pageup",   "pagedown",  "f2",    "f3",   "f5",   "f9",
        "pad-lt", "pad-view", "pad-up",    "pad-down", "pad-left", "pad-right", "pad-a", "pad-b"}) {
    if (quillo::KeyCodeForName(name) == key) return name;
  }
  return "?";
}

// Spells one action so that ParseInputScript should give the same action back. The entry point
// calls it only after checking the values, and several cases below rely on that.
std::string Line(const InputAction& a) {
  // A zero time is left out: 250 gives "answer yes 250", 0 gives plain "answer yes". The round
  // trip holds only if a missing time reads as 0.
  auto hold = [&] { return a.ms ? " " + std::to_string(a.ms) : std::string(); };
  auto point = [&] { return " " + std::to_string(a.x) + " " + std::to_string(a.y); };
  switch (a.kind) {
    case K::Wait: return "wait " + std::to_string(a.ms);
    case K::Move: return "move" + point();
    case K::Click: return "click" + point();
    case K::RClick: return "rclick" + point();
    case K::Key: return "key " + KeyName(a.key);
    case K::KeyDown: return "keydown " + KeyName(a.key);
    case K::KeyUp: return "keyup " + KeyName(a.key);
    // "ok" takes whatever is left, which is kIdOk alone once the entry point has checked the
    // answer.
    case K::Answer:
      return std::string("answer ") +
             (a.answer == quillo::mb::kIdYes  ? "yes"
              : a.answer == quillo::mb::kIdNo ? "no"
              : a.answer == 0                 ? "keys"
                                              : "ok") +
             hold();
    // An empty choice is written as "none", which keeps it apart from choice 0.
    case K::Choose: return "choose " + (a.choice ? std::to_string(*a.choice) : std::string("none")) + hold();
    case K::Command: return "command " + std::to_string(a.command);
    case K::Focus: return std::string("focus ") + (a.on ? "on" : "off");
    case K::MusicEnd: return "music-end";
    case K::Screenshot: return "screenshot " + a.file;
    case K::UntilIdle: return "until-idle";
    case K::Quit: return "quit";
    case K::CloseButton: return "close-button";
    case K::Memory: return "memory";
    case K::Reload: return "reload";
    case K::Wheel: return std::string("wheel ") + (a.delta > 0 ? "up" : "down");
    case K::Slots: {
      static const char* const kVerbs[] = {"close", "save", "load", "delete"};
      // The mask keeps the index inside the four verbs. Action 1 with slot 5 gives "slots save 5";
      // action 0 gives "slots close" with no number.
      return std::string("slots ") + kVerbs[a.slot_action & 3] + (a.slot_action ? " " + std::to_string(a.slot) : "");
    }
  }
  return "?";
}

// Leaves out the line number, since writing the actions out again renumbers them. A field not
// compared here could be lost in the round trip unnoticed.
bool Same(const InputAction& a, const InputAction& b) {
  return a.kind == b.kind && a.ms == b.ms && a.x == b.x && a.y == b.y && a.delta == b.delta && a.key == b.key &&
         a.answer == b.answer && a.choice == b.choice && a.command == b.command && a.on == b.on && a.file == b.file &&
         a.slot_action == b.slot_action && a.slot == b.slot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  quillo::InputScript s = quillo::ParseInputScript(text);
  // Starts at 1 because text after the last newline is a line too: "quit\n" counts 2, an empty
  // script 1.
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  int last = 0;
  for (const InputAction& a : s.actions) {
    // Strictly rising numbers from 1 also mean that no line gives two actions.
    if (a.line <= last || static_cast<size_t>(a.line) > lines) __builtin_trap();
    last = a.line;
    bool keyed = a.kind == K::Key || a.kind == K::KeyDown || a.kind == K::KeyUp;
    // Checked both ways: a key action has a code that can be named, and other kinds leave it 0.
    if (keyed != (a.key != 0) || (keyed && KeyName(a.key) == "?")) __builtin_trap();
    if ((a.kind == K::Wheel) != (a.delta != 0) || (a.delta != 0 && a.delta != 1 && a.delta != -1)) __builtin_trap();
    if (a.kind == K::Answer) {
      // 0: the keys that follow answer the box.
      if (a.answer != quillo::mb::kIdYes && a.answer != quillo::mb::kIdNo && a.answer != quillo::mb::kIdOk &&
          a.answer != 0)
        __builtin_trap();
    } else if (a.answer != 0) {
      __builtin_trap();
    }
    // Close must have a negative slot, the other three verbs a slot of 0 or more, and every other
    // kind exactly -1.
    if (a.kind == K::Slots ? (a.slot_action > 3 || (a.slot_action != 0) != (a.slot >= 0)) : a.slot != -1)
      __builtin_trap();
    if (a.kind == K::Screenshot) {
      if (a.file.empty() || a.file.find_first_of(" \t\n#") != std::string::npos) __builtin_trap();
    } else if (!a.file.empty()) {
      __builtin_trap();
    }
  }
  if (!s.error.empty()) {
    // "input script line N: why", N a line of the text after the last action.
    constexpr std::string_view kHead = "input script line ";
    if (s.error.compare(0, kHead.size(), kHead) != 0) __builtin_trap();
    // Reads the digits up to the colon. With no digits there stoul throws, and the uncaught
    // exception ends the run as a trap would.
    size_t n = std::stoul(s.error.substr(kHead.size()));
    if (n == 0 || n > lines || static_cast<int>(n) <= last) __builtin_trap();
    // What it quotes of the line reaches a terminal escaped: printable ASCII only.
    for (char c : s.error) {
      // Newlines are refused as well, so the message stays on one line.
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) __builtin_trap();
    }
  }
  std::string again;
  // Done after an error too: the actions kept before the refused line must form a valid script by
  // themselves.
  for (const InputAction& a : s.actions) again += Line(a) + "\n";
  quillo::InputScript back = quillo::ParseInputScript(again);
  // The equal counts checked here keep the index into back.actions in range below.
  if (!back.error.empty() || back.actions.size() != s.actions.size()) __builtin_trap();
  for (size_t i = 0; i < s.actions.size(); ++i) {
    if (!Same(back.actions[i], s.actions[i]) || back.actions[i].line != static_cast<int>(i + 1)) __builtin_trap();
  }
  return 0;
}
