#pragma once
// The command table, in dispatch order, and the story-text sink: the
// program's command set, installed into the dispatcher at start-up.

#include <span>
#include <string_view>

#include "reader/dispatcher.h"

namespace quillo {

std::span<const Command> CommandTable();
const CommandSet& ScriptCommands();

// The command the line starts with, in dispatch order; null for story text.
const Command* FindCommand(std::string_view line);

// The handler of the commands recognised so that their lines are not story
// text; they change nothing.
void NoEffect(Engine& e, const ScanResult& a);

// Hands the line in LineBuf (which began at LineStart) to the text display.
void StoryText(Engine& e);

}  // namespace quillo
