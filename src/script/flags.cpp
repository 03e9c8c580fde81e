#include "script/flags.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "core/random.h"
#include "graphics/draw.h"
#include "graphics/picture_commands.h"
#include "message/text_display.h"
#include "reader/labels.h"
#include "reader/script_file.h"
#include "reader/step_timer.h"
#include "screens/choice_menu.h"
#include "screens/pointer.h"
#include "screens/staff_roll.h"

namespace quillo {
namespace {

constexpr size_t kMaxConditionLength = kFlagCount;

bool FlagIndexOk(Engine& e, std::string_view what, int32_t n) {
  if (n >= 0 && n < kFlagCount) return true;
  Refused(e, what, "index " + std::to_string(n) + " outside 0-79");
  return false;
}

bool ScenarioOk(Engine& e, std::string_view what) {
  int32_t s = e.core.ScenarioNo;
  if (s >= 0 && s < kScenarioCount) return true;
  Refused(e, what, "ScenarioNo " + std::to_string(s) + " outside 0-4");
  return false;
}

// The branch block after a condition line: each line up to the brace gives
// the tag of the next menutbl entry, the 8 bytes from its fifth character.
void ReadBranchBlock(Engine& e) {
  int k = 0;
  while (ReadScriptLine(e) && e.script.LineBuf[0] != '}') {
    if (k >= kMenuEntries) continue;  // the table has ten entries; later lines are read and dropped
    std::string_view line = LineText(e);
    SetJumpTag(e, k++, line.size() >= kBranchLabelColumn ? line.substr(kBranchLabelColumn) : std::string_view());
  }
}

void RunCondition(Engine& e, const ScanResult& a, int check_mode, std::string_view what) {
  std::string_view cond = a.Word(0);
  e.flag.CheckMode = check_mode;
  ClearMenuTable(e);
  ReadBranchBlock(e);
  if (cond.size() > kMaxConditionLength) {
    Refused(e, what, "condition of " + std::to_string(cond.size()) + " characters; at most 80");
  } else {
    bool met = ConditionMet(e, cond, check_mode);
    // In the window the condition stands on black, readable over any scene.
    if (e.core.DebugMode) DrawShadowTextOnBlack(e, e.platform.WindowSurface(), 0, 63, cond, 0xFFFFFF, 0x000000);
    JumpThroughEntry(e, met ? 1 : 0);
  }
  ResetChoiceMenu(e);
  StartStepTimer(e, e.script.StepPeriod);
}

}  // namespace

void SetFlag(Engine& e, const ScanResult& a) {
  if (FlagIndexOk(e, "SetFlag", a.Int(0))) e.flag.flags[a.Int(0)] = 1;
}

void SetFlag2(Engine& e, const ScanResult& a) {
  if (FlagIndexOk(e, "SetFlag2", a.Int(0))) e.flag.flags2[a.Int(0)] = a.Int(1);
}

void IncFlag2(Engine& e, const ScanResult& a) {
  if (FlagIndexOk(e, "IncFlag2", a.Int(0))) e.flag.flags2[a.Int(0)] = Wrapping(int64_t{e.flag.flags2[a.Int(0)]} + 1);
}

void FlushFlg(Engine& e, const ScanResult&) {
  for (int32_t& f : e.flag.flags) f = 0;
  // The pointer takes its kind from menu row 0 again: the arrow.
  SetPointerKind(e, kPointerKindArrow);
}

void FlushFlg2(Engine& e, const ScanResult&) {
  for (int32_t& f : e.flag.flags2) f = 0;
}

void FlgShift(Engine& e, const ScanResult& a) {
  // The digit is read straight into FlagBase: without one, the old base is multiplied.
  if (a.Has(0)) e.flag.FlagBase = a.Int(0);
  e.flag.FlagBase = Wrapping(int64_t{e.flag.FlagBase} * 20);
}

void SetEndFlag(Engine& e, const ScanResult&) {
  if (ScenarioOk(e, "SetEndFlag")) e.flag.EndFlags[e.core.ScenarioNo] = 1;
}

void SetLookFlag(Engine& e, const ScanResult& a) {
  if (ScenarioOk(e, "SetLookFlag") && FlagIndexOk(e, "SetLookFlag", a.Int(0))) {
    e.flag.LookFlags[e.core.ScenarioNo][a.Int(0)] = 1;
  }
}

void SetReplayFlg(Engine& e, const ScanResult&) { e.flag.ReplayFlg = 1; }
void ResetReplayFlg(Engine& e, const ScanResult&) { e.flag.ReplayFlg = 0; }

bool ConditionMet(const Engine& e, std::string_view cond, int check_mode) {
  const int32_t* values = check_mode == 0 ? e.flag.flags : e.flag.flags2;
  for (size_t i = 0; i < cond.size() && i < static_cast<size_t>(kFlagCount); ++i) {
    int32_t v = values[i];
    int32_t code = (check_mode == 0 && v > 9) ? Wrapping(int64_t{v} + 55) : Wrapping(int64_t{v} + '0');
    // Both sides compared as signed 8-bit character codes.
    auto have = static_cast<int8_t>(static_cast<uint8_t>(code & 0xFF));
    auto want = static_cast<int8_t>(static_cast<uint8_t>(cond[i]));
    if (want > have) return false;
  }
  return true;
}

void CheckFlg(Engine& e, const ScanResult& a) { RunCondition(e, a, 0, "CheckFlg"); }
void CheckFlg2(Engine& e, const ScanResult& a) { RunCondition(e, a, 1, "CheckFlg2"); }

void GOTO(Engine& e, const ScanResult&) {
  // The name is taken raw from the sixth character: it keeps the line's end,
  // so it finds a label of any length written right after one blank.
  std::string_view line = LineText(e);
  JumpToTag(e, line.size() >= kGotoLabelColumn ? line.substr(kGotoLabelColumn) : std::string_view());
}

bool FormatLabelPattern(std::string_view pattern, int32_t value, std::string& out) {
  out.clear();
  bool converted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    if (converted) return false;
    // %[flags][width][.precision][length]conversion, rebuilt from checked parts.
    std::string spec = "%";
    size_t j = i + 1;
    while (j < pattern.size() && std::strchr("-+ #0", pattern[j])) spec += pattern[j++];
    size_t digits = 0;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && digits < 3) spec += pattern[j++], ++digits;
    if (j < pattern.size() && pattern[j] == '.') {
      spec += pattern[j++];
      digits = 0;
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && digits < 3) spec += pattern[j++], ++digits;
    }
    int shorten = 0;
    while (j < pattern.size() && (pattern[j] == 'h' || pattern[j] == 'l')) {
      if (pattern[j] == 'h') ++shorten;
      ++j;
    }
    if (j >= pattern.size() || !std::strchr("diuxXo", pattern[j])) return false;
    char conv = pattern[j];
    spec += conv;
    int32_t v = shorten >= 2 ? static_cast<int8_t>(value) : shorten == 1 ? static_cast<int16_t>(value) : value;
    char buf[1100];
    if (conv == 'd' || conv == 'i') {
      std::snprintf(buf, sizeof buf, spec.c_str(), v);
    } else {
      uint32_t u = shorten >= 2   ? static_cast<uint8_t>(v)
                   : shorten == 1 ? static_cast<uint16_t>(v)
                                  : static_cast<uint32_t>(v);
      std::snprintf(buf, sizeof buf, spec.c_str(), u);
    }
    out += buf;
    converted = true;
    i = j;
  }
  return true;
}

void RandJump(Engine& e, const ScanResult& a) {
  int32_t r = RandomInRange(e, a.Int(1), a.Int(2));
  std::string label;
  if (!FormatLabelPattern(a.Word(0), r, label)) {
    Refused(e, "RandJump", "the pattern may hold one integer conversion and nothing else");
    return;
  }
  JumpToTag(e, label);
}

void LastJuge(Engine& e, const ScanResult&) {
  if (e.core.ScenarioNo == 4) {
    const int32_t* f = e.flag.flags2;
    int k = 0;
    if (f[k] < f[1]) k = 1;
    if (f[k] < f[2]) k = 2;
    e.flag.flags2[3 + k] = 1;
  }
  EndListMenu(e);
}

// Every scenario has ended when each of its marks is non-zero, as every other
// reader of them tests (the special mode's 0x0101 counts); a bitwise AND of
// the five would refuse 1, 2, 1, 1, 1.
void CheckAllEnd(Engine& e, const ScanResult&) {
  for (uint16_t f : e.flag.EndFlags) {
    if (f == 0) return;
  }
  StartStaffRoll(e, "CheckAllEnd");
}

void LoadPilot(Engine& e, const ScanResult& a) {
  // The words go straight into their fields: a word that was not read leaves
  // its field as it was.
  if (a.Has(0)) RequestScript(e, a.Word(0));
  if (a.Has(1)) SetJumpTag(e, 0, a.Word(1));
  SwitchScript(e);
  JumpThroughEntry(e, 0);
  ForgetSlotPictures(e);
  e.core.CtrlSkip = 0;
}

}  // namespace quillo
