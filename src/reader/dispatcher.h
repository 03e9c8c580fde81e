#pragma once
// The dispatcher: one script line per step of timer 1. It runs the command
// the line starts with, from the program's command table, or hands the line
// to the table's story-text sink.

#include <span>
#include <string_view>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

using CommandHandler = void (*)(Engine&, const ScanResult&);

struct Command {
  const char* name;
  int compared;        // leading characters of the line compared with the name
  const char* format;  // read before the handler runs; null: the handler reads its own line
  CommandHandler handler;
};

// The program's commands in dispatch order, and what a line that names none
// of them is: story text; and what the floors above the screens do when a
// click wait ends (the read mark). Installed once at start-up.
struct CommandSet {
  std::span<const Command> table;
  void (*story_text)(Engine&) = nullptr;
  void (*click_wait_ends)(Engine&) = nullptr;
};

void InstallCommands(Engine& e, const CommandSet& commands);

// Executes the next meaningful line: a command, or a text page. While
// LoadingFlag is set, the line already in LineBuf (fed by the load).
void Step(Engine& e);

// The load's injected lines: while LoadingFlag is set, Step runs the line
// already in LineBuf instead of reading one.
void SetLoadingFlag(Engine& e, bool on);
// Writes a command line into LineBuf (cut to its 127 bytes) and runs it.
void FeedLine(Engine& e, std::string_view line);

// Where reading resumes after a load (Push, SetStackGoLabel; story text sets it itself).
void SetResumeOffset(Engine& e, int32_t offset);

// The command the line starts with, in the table's order; null for story text.
const Command* FindCommand(std::span<const Command> table, std::string_view line);

}  // namespace quillo
