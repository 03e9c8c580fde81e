#pragma once
// Labels and jumps: the label table of the open script, the jump through
// menutbl[MenuHover], the exact-name lookup and the switch to another script.

#include <optional>
#include <string_view>

#include "core/engine.h"

namespace quillo {

// The name a label line stores: the 8 bytes after the colon as they stand,
// stopping at the line's end, so a shorter name keeps its CR LF.
void LabelNameOf(const char* line, char (&name)[kLabelNameSize]);

// The tag a jump passes for `name`: its first 8 bytes, zero-filled.
void TagOf(std::string_view name, char (&tag)[kLabelNameSize]);

// Whether a stored label name answers a jump's tag (8 bytes compared).
bool LabelAnswers(const char* name, const char* tag);

// Empties the label table.
void ClearLabelTable(Engine& e);

// Scans the open script from its first line and fills tagtbl; leaves the
// file at its start. A 1000th label ends the program (table-full message).
void BuildLabelTable(Engine& e);

// Jumps to the label named by the tag of menutbl[MenuHover]; 1 when found.
int JumpToLabel(Engine& e);

// The offset of the first of the 1000 entries whose name equals `name` as a
// whole zero-terminated string.
std::optional<int32_t> FindLabelExact(const Engine& e, std::string_view name);

// Closes the open script, opens RequestedScript and rebuilds the labels;
// an unopenable file ends the program ("%s can't open!").
void SwitchScript(Engine& e);

// Names the script the next SwitchScript opens (cut to its 40-byte field).
void RequestScript(Engine& e, std::string_view name);

// Empties the ten entries of the jump table.
void ClearMenuTable(Engine& e);

// Replaces entry `entry` (0-9) of the jump table: a menu's box, text and tag.
void SetMenuEntry(Engine& e, int entry, const MenuEntry& value);

// Selects the entry the next jump goes through (-1: none).
void SetMenuHover(Engine& e, int entry);

// Jumps through entry `entry` of menutbl (MenuHover = entry for the jump,
// -1 afterwards); 1 when the label was found.
int JumpThroughEntry(Engine& e, int entry);

// Stores a label name in the tag of a menutbl entry: the first 8 bytes, as
// the table builder stores names.
void SetJumpTag(Engine& e, int entry, std::string_view name);

// Fills entry 0's tag, jumps through it and clears MenuHover again.
int JumpToTag(Engine& e, std::string_view name);

}  // namespace quillo
