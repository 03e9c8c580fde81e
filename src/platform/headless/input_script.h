#pragma once
// The headless runner's input script: one action per line, "#" starts a
// comment. See docs/input-script.md.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

struct InputAction {
  enum class Kind : uint8_t {
    Wait,
    Move,
    Click,
    RClick,
    Key,
    KeyDown,
    KeyUp,
    Answer,
    Choose,
    Focus,
    MusicEnd,
    Screenshot,
    UntilIdle,
    Quit,
    CloseButton,
    Command,
    Wheel,
    Memory,
    Slots,
    Reload
  };
  Kind kind = Kind::Wait;
  int line = 0;                    // where it stands in the script
  uint64_t ms = 0;                 // wait; how long an answer or choice keeps its box open
  int x = 0, y = 0;                // move, click, rclick
  int delta = 0;                   // wheel: 1 up, -1 down
  uint32_t key = 0;                // virtual-key code
  int answer = 0;                  // mb::kIdOk / kIdYes / kIdNo
  std::optional<uint32_t> choice;  // a menu id, or none
  uint32_t command = 0;            // a menu bar item's id
  bool on = false;                 // focus
  std::string file;                // screenshot
  uint8_t slot_action = 0;         // slots: what the next save and load screen does (SlotChoice::Kind)
  int slot = -1;                   // slots: the slot it does it to
};

struct InputScript {
  std::vector<InputAction> actions;
  std::string error;  // empty when every line was understood
};

// The largest input script read, and its longest line (with its CR).
constexpr size_t kMaxInputScriptBytes = size_t{16} << 20;
constexpr size_t kMaxInputLineBytes = 4096;

// A line of more than kMaxInputLineBytes is a mistake of its own.
InputScript ParseInputScript(std::string_view text);

// Bytes of a script as they may reach a terminal: printable ASCII as it is
// (with `\` and `"` escaped), every other byte as \xNN.
std::string EscapedForTerminal(std::string_view bytes);

// The virtual-key code of a key name of the input script; 0 when unknown.
uint32_t KeyCodeForName(std::string_view name);

}  // namespace quillo
