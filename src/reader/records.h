#pragma once
// The script reader's records: the open script and its label table, the jump
// table every jump passes its label through, and the stepping state.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

constexpr size_t kLineBufSize = 128;
constexpr size_t kScriptNameSize = 40;
constexpr int kLabelCapacity = 1000;
constexpr size_t kLabelNameSize = 9;  // 8 bytes and the terminating zero
constexpr int kMenuEntries = 10;

struct CommandSet;

// The one open script, held whole in memory with a byte position, so that
// the line reader, tell and seek behave as the standard stream functions did.
struct ScriptFile {
  bool open = false;
  std::vector<uint8_t> data;
  size_t pos = 0;
};

struct LabelEntry {
  char name[kLabelNameSize] = {};
  int32_t offset = 0;
};

struct MenuEntry {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t textX = 0, textY = 0;
  char text[80] = {};
  char tag[kLabelNameSize] = {};
};

struct ScriptState {
  ScriptFile file;
  char LineBuf[kLineBufSize] = {};
  char CurrentScript[kScriptNameSize] = "quill.plt";
  char RequestedScript[kScriptNameSize] = "quill.plt";
  LabelEntry tagtbl[kLabelCapacity] = {};
  int32_t tagcount = 0;
  // The jump table every jump passes its label through; the choice menus
  // fill it with their entries and light MenuHover.
  MenuEntry menutbl[kMenuEntries] = {};
  int32_t MenuHover = -1;

  // Stepping.
  int32_t StepPeriod = 50;
  int32_t ActiveTimer = 0;  // the running step timer's id, 0 when stopped
  int32_t LoadingFlag = 0;
  int32_t ResumeOffset = 0;
  int32_t LineStart = 0;                 // where the line in LineBuf began, for story text
  const CommandSet* commands = nullptr;  // the program's command table, installed at start-up
};

}  // namespace quillo
