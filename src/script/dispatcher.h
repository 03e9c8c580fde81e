#pragma once
// The dispatcher: one script line per step of timer 1.

#include <cstdint>
#include <string_view>

#include "script/scan.h"
#include "shell/engine.h"

namespace quillo {

using CommandHandler = void (*)(Engine&, const ScanResult&);

struct Command {
  const char* name;
  int compared;        // leading characters of the line compared with the name
  const char* format;  // read before the handler runs; null: the handler reads its own line
  CommandHandler handler;
};

// Executes the next meaningful line: a command, or a text page.
void Step(Engine& e);

// Stops the step timer (1, or 5 during a line reveal) and forgets its id.
void StopStepTimer(Engine& e);
// Stops the running step timer, if any, and starts timer 1 with `period`.
void RestartStepTimer(Engine& e, int32_t period);
// Starts timer 1 with `period`, replacing it if it runs, and records it in ActiveTimer.
void StartStepTimer(Engine& e, int32_t period);

// The command the line starts with, in dispatch order; null for story text.
const Command* FindCommand(std::string_view line);

// Hands the line in LineBuf (which began at LineStart) to the text display.
void StoryText(Engine& e);

}  // namespace quillo
