/*
 * Turns label names into byte offsets of the open script and moves the read position to them.
 * SwitchScript empties the table, opens the requested file and has BuildLabelTable scan it. A jump
 * by name is first written as a tag into a menu entry, so named jumps and menu choices share the
 * lookup in JumpToLabel. The offsets hold only for the text they were scanned from, so new text
 * needs a new table.
 */
#include "reader/labels.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "reader/script_file.h"
#include "resources/texts.h"

namespace quillo {

void LabelNameOf(const char* line, char (&name)[kLabelNameSize]) {
  // strncpy writes no terminator when it copies all 8 bytes, so name[8] is set separately.
  std::strncpy(name, line + 1, 8);
  name[8] = '\0';
}

void TagOf(std::string_view name, char (&tag)[kLabelNameSize]) {
  std::memset(tag, 0, kLabelNameSize);
  if (!name.empty()) std::memcpy(tag, name.data(), name.size() < 8 ? name.size() : 8);
}

bool LabelAnswers(const char* name, const char* tag) { return name[0] == tag[0] && std::strncmp(name, tag, 8) == 0; }

// Reads through LineBuf, so the line held there before the call is lost.
void BuildLabelTable(Engine& e) {
  ScriptState& s = e.script;
  s.tagcount = 0;
  ScriptSeek(e, 0);
  while (ReadScriptLine(e)) {
    if (s.LineBuf[0] != ':') continue;
    LabelEntry& entry = s.tagtbl[s.tagcount];
    // A shorter name keeps the line's CR LF, as every raw-copied tag does.
    LabelNameOf(s.LineBuf, entry.name);
    // The label line has already been read, so the offset is that of the line after it: a 6-byte
    // label line at offset 0 stores 6.
    entry.offset = ScriptTell(e);
    ++s.tagcount;
    if (s.tagcount >= kLabelCapacity) {
      ShowMessage(e, texts::kLabelTableFull, texts::kCaptionMessage, mb::kOk | mb::kIconStop);
      CloseAfterFatalMessage(e);
      break;
    }
  }
  ScriptSeek(e, 0);
}

int JumpToLabel(Engine& e) {
  ScriptState& s = e.script;
  if (s.MenuHover < 0 || s.MenuHover >= kMenuEntries) {
    Refused(e, "JumpToLabel", "MenuHover " + std::to_string(s.MenuHover) + " outside 0-9");
    return 0;
  }
  const char* tag = s.menutbl[s.MenuHover].tag;
  // The first match wins; a later label with the same 8 bytes is not reached by a jump.
  for (int i = 0; i < s.tagcount; ++i) {
    const LabelEntry& entry = s.tagtbl[i];
    if (LabelAnswers(entry.name, tag)) {
      ScriptSeek(e, entry.offset);
      return 1;
    }
  }
  e.platform.Note("LabelNotFound",
                  {Text("label", FieldText(s.menutbl[s.MenuHover].tag)), Text("script", FieldText(s.CurrentScript))});
  return 0;
}

std::optional<int32_t> FindLabelExact(const Engine& e, std::string_view name) {
  // Looks past tagcount as well, and so relies on ClearLabelTable having emptied entries left by
  // an earlier script.
  for (const LabelEntry& entry : e.script.tagtbl) {
    if (FieldText(entry.name) == name) return entry.offset;
  }
  return std::nullopt;
}

void ClearLabelTable(Engine& e) {
  for (LabelEntry& entry : e.script.tagtbl) entry = LabelEntry{};
  e.script.tagcount = 0;
}

void SwitchScript(Engine& e) {
  ScriptState& s = e.script;
  ClearLabelTable(e);
  CloseScriptFile(e);
  std::string_view name = FieldText(s.RequestedScript);
  if (!OpenScriptFile(e, name)) {
    char text[kScriptNameSize + 32];
    std::snprintf(text, sizeof text, texts::kScriptCantOpenFmt, s.RequestedScript);
    ShowMessage(e, text, texts::kCaptionError, mb::kOk | mb::kIconStop);
    CloseAfterFatalMessage(e);
    return;
  }
  // Set only once the file is open; after a failure CurrentScript still holds the earlier name.
  CopyField(s.CurrentScript, name);
  BuildLabelTable(e);
}

void RequestScript(Engine& e, std::string_view name) { CopyField(e.script.RequestedScript, name); }

void ClearMenuTable(Engine& e) {
  for (MenuEntry& m : e.script.menutbl) m = MenuEntry{};
}

void SetMenuEntry(Engine& e, int entry, const MenuEntry& value) {
  if (entry >= 0 && entry < kMenuEntries) e.script.menutbl[entry] = value;
}

void SetMenuHover(Engine& e, int entry) { e.script.MenuHover = entry; }

int JumpThroughEntry(Engine& e, int entry) {
  e.script.MenuHover = entry;
  int found = JumpToLabel(e);
  e.script.MenuHover = -1;
  return found;
}

void SetJumpTag(Engine& e, int entry, std::string_view name) { TagOf(name, e.script.menutbl[entry].tag); }

int JumpToTag(Engine& e, std::string_view name) {
  SetJumpTag(e, 0, name);
  return JumpThroughEntry(e, 0);
}

}  // namespace quillo
