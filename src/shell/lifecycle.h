#pragma once
// Start-up and shut-down of the engine, run by the create and destroy messages.

#include <string_view>

#include "core/engine.h"

namespace quillo {

// The script the engine opens first, in the game folder.
constexpr char kStartScript[] = "quill.plt";

// The command line rule: the whole line is the folder prefix BaseDir, unless
// it starts with "/": then the rest is the voice folder VoiceDir and BaseDir
// stays empty.
bool NamesFolderPrefix(std::string_view command_line);
// Applies that rule; `base_dir`, when not empty, is the folder prefix in
// place of the command line's (a scratch folder).
void ApplyCommandLine(Engine& e, std::string_view command_line, std::string_view base_dir = {});

void InitializeEngine(Engine& e);
void ShutdownEngine(Engine& e);

}  // namespace quillo
