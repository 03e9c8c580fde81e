#pragma once
// The message font at start-up and shut-down.

#include "core/engine.h"

namespace quillo {

// The game font: 16 pixels high, 8 wide, bold, the gothic face; CharSize 16.
void CreateGameFont(Engine& e);
void DeleteGameFont(Engine& e);

// Going back to an earlier wait: the message window and the text as they
// stood then. `font_then` is the game font's handle then: when the text
// draws in another one now, a font of the page's kind and size is made.
void RestoreMessageRecords(Engine& e, const MessageWindowState& window, const TextState& text, int32_t font_then);

}  // namespace quillo
