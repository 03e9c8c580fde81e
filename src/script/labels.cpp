/*
 * Maps label names to file offsets and moves the script to them. SwitchScript opens the requested
 * file and has its labels collected; jumps then compare the tag in the menutbl row chosen by
 * MenuHover with that table. Callers without a menu borrow row 0 for the jump and set MenuHover
 * back to -1.
 */
#include "script/labels.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "resources/texts.h"
#include "script/script_file.h"
#include "shell/bytes.h"
#include "shell/diagnostics.h"

namespace quillo {

void BuildLabelTable(Engine& e) {
  ScriptState& s = e.script;
  s.tagcount = 0;
  ScriptSeek(e, 0);
  while (ReadScriptLine(e)) {
    if (s.LineBuf[0] != ':') continue;
    LabelEntry& entry = s.tagtbl[s.tagcount];
    // The 8 bytes after the colon as they stand: a shorter name keeps the
    // line's CR LF, as every raw-copied tag does.
    std::strncpy(entry.name, s.LineBuf + 1, 8);
    entry.name[8] = '\0';
    // The label line has been read by now, so a jump lands on the line after it.
    entry.offset = ScriptTell(e);
    ++s.tagcount;
    if (s.tagcount >= kLabelCapacity) {
      ShowMessage(e, texts::kLabelTableFull, texts::kCaptionMessage, mb::kOk | mb::kIconStop);
      e.platform.SendClose();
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
  for (int i = 0; i < s.tagcount; ++i) {
    const LabelEntry& entry = s.tagtbl[i];
    // Only 8 bytes count, and the first of duplicate labels wins. A label "ab" is stored as ab,
    // CR, LF, so a tag "ab" without the line end does not match it.
    if (entry.name[0] == tag[0] && std::strncmp(entry.name, tag, 8) == 0) {
      ScriptSeek(e, entry.offset);
      return 1;
    }
  }
  e.platform.Note("LabelNotFound", {Text("label", FieldText(s.menutbl[s.MenuHover].tag)),
                                    Text("script", FieldText(s.CurrentScript))});
  return 0;
}

std::optional<int32_t> FindLabelExact(const Engine& e, std::string_view name) {
  for (const LabelEntry& entry : e.script.tagtbl) {
    if (FieldText(entry.name) == name) return entry.offset;
  }
  return std::nullopt;
}

void SwitchScript(Engine& e) {
  ScriptState& s = e.script;
  // FindLabelExact walks the whole table whatever tagcount says, so old labels must be wiped, not
  // just uncounted.
  for (LabelEntry& entry : s.tagtbl) entry = LabelEntry{};
  s.tagcount = 0;
  CloseScriptFile(e);
  std::string_view name = FieldText(s.RequestedScript);
  if (!OpenScriptFile(e, name)) {
    char text[kScriptNameSize + 32];
    std::snprintf(text, sizeof text, texts::kScriptCantOpenFmt, s.RequestedScript);
    ShowMessage(e, text, texts::kCaptionError, mb::kOk | mb::kIconStop);
    e.platform.SendClose();
    return;
  }
  // Set only once the file is open: after a failure CurrentScript keeps the old name and the table
  // stays empty.
  CopyField(s.CurrentScript, name);
  BuildLabelTable(e);
}

void SetJumpTag(Engine& e, int entry, std::string_view name) {
  char* tag = e.script.menutbl[entry].tag;
  std::memset(tag, 0, kLabelNameSize);
  // An empty view may hold a null pointer, which memcpy must not be given.
  if (!name.empty()) std::memcpy(tag, name.data(), name.size() < 8 ? name.size() : 8);
}

int JumpToTag(Engine& e, std::string_view name) {
  SetJumpTag(e, 0, name);
  e.script.MenuHover = 0;
  int found = JumpToLabel(e);
  e.script.MenuHover = -1;
  return found;
}

void LoadPilot(Engine& e, const ScanResult& a) {
  ScriptState& s = e.script;
  s.MenuHover = 0;
  // The words go straight into their fields: a word that was not read leaves
  // its field as it was.
  if (a.Has(0)) CopyField(s.RequestedScript, a.Word(0));
  if (a.Has(1)) SetJumpTag(e, 0, a.Word(1));
  // Must come before the jump, which searches the new file's labels.
  SwitchScript(e);
  JumpToLabel(e);
  s.MenuHover = -1;
  for (SlotRecord& slot : e.graphics.slots) slot.name[0] = '\0';
  e.shell.CtrlSkip = 0;
}

}  // namespace quillo
