#include "screens/choice_menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "core/voicing.h"
#include "graphics/draw.h"
#include "message/text_display.h"
#include "reader/labels.h"
#include "reader/script_file.h"
#include "reader/step_timer.h"
#include "resources/texts.h"
#include "screens/pointer.h"

namespace quillo {
namespace {

// An entry's text field holds 79 bytes and its terminator.
constexpr size_t kEntryTextMax = sizeof(MenuEntry{}.text) - 1;
constexpr int kHotX = kMenuHotX, kHotY = kMenuHotY;

std::string_view From(std::string_view line, size_t column) {
  return column < line.size() ? line.substr(column) : std::string_view();
}

std::string_view Cut(std::string_view text) { return text.substr(0, std::min(text.size(), kEntryTextMax)); }

// The 8 label bytes as they stand in the line: a shorter label keeps the
// line's end, as the label table stores it.
void CopyTag(MenuEntry& m, std::string_view from) {
  std::memset(m.tag, 0, sizeof m.tag);
  if (!from.empty()) std::memcpy(m.tag, from.data(), std::min<size_t>(from.size(), 8));
}

void DrawEntry(Engine& e, int i, uint32_t color, uint32_t shadow) {
  const MenuEntry& m = e.script.menutbl[i];
  DrawShadowText(e, e.platform.WindowSurface(), m.textX, m.textY, FieldText(m.text), color, shadow);
}

void ReadColours(Engine& e, const ScanResult& a, int first) {
  ChoiceState& c = e.choice;
  c.HighlightColor = a.Hex(first);
  c.HighlightShadow = a.Hex(first + 1);
  c.NormalColor = a.Hex(first + 2);
  c.NormalShadow = a.Hex(first + 3);
}

// Reads the entry lines up to and including the brace (or to the end of the
// script), handing the first `limit` to `take`; later ones are read and
// dropped. Returns how many were taken.
template <typename Take>
int ReadEntries(Engine& e, int limit, Take take) {
  int n = 0;
  while (ReadScriptLine(e) && e.script.LineBuf[0] != '}') {
    if (n < limit) take(n++, LineText(e));
  }
  return n;
}

// A menu is up: the pointer shows and animates.
void PointerForMenu(Engine& e, int kind) {
  SetPointerKind(e, kind);
  SetPointerShown(e, true);
  StartPointerAnimation(e);
}

// The list menu's counter: the label's last two bytes name the entry and
// how often it was taken. False when no label answers, even with the count
// one lower; the counter and the tag are then as they were.
bool JumpByCount(Engine& e, int h, int32_t k) {
  int32_t& count = e.flag.flags[k];
  const MenuEntry before = e.script.menutbl[h];
  const int32_t count_before = count;
  MenuEntry m = before;
  m.tag[6] = static_cast<char>('1' + h);
  m.tag[7] = static_cast<char>(m.tag[7] + count);
  SetMenuEntry(e, h, m);
  if (e.core.DebugMode) {
    char text[48];
    std::snprintf(text, sizeof text, texts::kMenuTagDebugFmt, h, m.tag);
    DrawShadowTextOnBlack(e, e.platform.WindowSurface(), 14, 385, text, 0xFFFFFF, 0x000000);
  }
  if (JumpToLabel(e)) return true;
  // The previous count's label answers a visit the script has no label for,
  // so the last label given keeps answering.
  if (static_cast<int8_t>(m.tag[7]) > '0') --m.tag[7];
  SetMenuEntry(e, h, m);
  if (count > 0) --count;
  if (JumpToLabel(e)) return true;
  count = count_before;
  SetMenuEntry(e, h, before);
  return false;
}

}  // namespace

void menu(Engine& e, const ScanResult&) {
  ChoiceState& c = e.choice;
  ScanResult a = ScanArgs(LineText(e), "menu(%lX,%lX,%lX,%lX)");
  StopStepTimer(e);
  ReadColours(e, a, 0);
  ClearMenuTable(e);
  c.MenuCount = 0;
  c.MenuLit = -1;
  // In replay mode only the first ReplayLimit entries show; a limit of 0 shows them all.
  int shown = e.flag.ReplayFlg && c.ReplayLimit > 0 ? c.ReplayLimit : kMenuEntries;
  int n = ReadEntries(e, kMenuEntries, [&](int i, std::string_view line) {
    MenuEntry m;
    m.left = FixedNumber(line, 5, 3);
    m.top = FixedNumber(line, 9, 3);
    m.right = FixedNumber(line, 15, 3);
    m.bottom = FixedNumber(line, 19, 3);
    CopyTag(m, From(line, kMenuLabelColumn));
    // The text less its last byte, the line feed; a carriage return stays
    // and counts in the centring.
    std::string_view text = From(line, 33);
    if (!text.empty()) text.remove_suffix(1);
    CopyField(m.text, Cut(text));
    int32_t bytes = static_cast<int32_t>(std::strlen(m.text));
    m.textX = m.left + (m.right - m.left - 8 * bytes + 1) / 2;
    m.textY = m.top + (m.bottom - m.top - 15) / 2;
    SetMenuEntry(e, i, m);
    if (i < shown) DrawEntry(e, i, c.NormalColor, c.NormalShadow);
  });
  c.MenuCount = n < shown ? n : shown;
  if (c.MenuCount == 0) {
    // Nothing can be answered: the script goes on after the block.
    RestartStepTimer(e, e.script.StepPeriod);
    return;
  }
  PointerForMenu(e, kPointerKindArrow);
  RedrawProgramPointer(e);
}

void MeshMenu(Engine& e, const ScanResult&) {
  ChoiceState& c = e.choice;
  ScanResult a = ScanArgs(LineText(e), "MeshMenu(%3d,%3d,%lX,%lX,%lX,%lX,%01d)");
  c.meshX = a.Int(0);
  c.meshY = a.Int(1);
  ReadColours(e, a, 2);
  c.MeshNoCount = a.Int(6);
  ClearMenuTable(e);
  int64_t pitch = int64_t{e.text.CharSize} + e.window.LineGap;
  int n = ReadEntries(e, kListEntries, [&](int i, std::string_view line) {
    MenuEntry m;
    CopyTag(m, From(line, kListLabelColumn));
    std::string_view text = Cut(From(line, 13));
    CopyField(m.text, text);
    SetPageLine(e, i, text);
    // The text's bytes less its carriage return and line feed.
    int64_t bytes = static_cast<int64_t>(text.size()) - 2;
    m.left = c.meshX;
    m.right = Wrapping(c.meshX + 8 * bytes);
    m.top = Wrapping(c.meshY + i * pitch);
    m.bottom = Wrapping(m.top + pitch);
    m.textX = m.left;
    m.textY = m.top;
    SetMenuEntry(e, i, m);
  });
  c.MenuCount = n;
  c.MenuLit = -1;
  if (n == 0) {
    // Nothing can be answered: the script goes on after the block.
    c.MeshNoCount = 0;
    return;
  }
  ShowWindowForMenu(e);
  for (int i = 0; i < n; ++i) DrawEntry(e, i, c.NormalColor, c.NormalShadow);
  StopStepTimer(e);
  c.MeshMenuActive = 1;
  e.core.EngineMode = mode::kListMenu;
  PointerForMenu(e, kPointerKindSelect);
}

void ChoiceHover(Engine& e, int x, int y) {
  ChoiceState& c = e.choice;
  int hx = x + kHotX, hy = y + kHotY;
  int hover = -1;
  for (int i = 0; i < c.MenuCount && i < kMenuEntries; ++i) {
    const MenuEntry& m = e.script.menutbl[i];
    if (m.left <= hx && hx <= m.right && m.top <= hy && hy <= m.bottom) {
      hover = i;
      break;
    }
  }
  SetMenuHover(e, hover);
  if (hover == c.MenuLit) return;
  // The new colours are drawn over the old glyphs.
  if (c.MenuLit != -1) DrawEntry(e, c.MenuLit, c.NormalColor, c.NormalShadow);
  if (hover != -1) DrawEntry(e, hover, c.HighlightColor, c.HighlightShadow);
  c.MenuLit = hover;
  if (hover != -1) Say(e, FieldText(e.script.menutbl[hover].text));
}

void ChoiceChoose(Engine& e) {
  ChoiceState& c = e.choice;
  int h = e.script.MenuHover;
  if (h < 0 || h >= c.MenuCount || h >= kMenuEntries) return;
  if (c.MeshMenuActive) {
    e.core.EngineMode = mode::kPlay;
    int64_t k = int64_t{kListCounterFlag} + e.flag.FlagBase + h;
    if (k < 0 || k >= kFlagCount) {
      ShowMessage(e, texts::kFlagsIndexOver, texts::kCaptionErrorBang, mb::kOk | mb::kIconStop);
      CloseAfterFatalMessage(e);
      return;
    }
    if (!JumpByCount(e, h, static_cast<int32_t>(k))) {
      // No label answers: the menu stays up and waits for another choice.
      e.core.EngineMode = mode::kListMenu;
      return;
    }
    if (c.MeshNoCount == 0) e.flag.flags[k] = Wrapping(int64_t{e.flag.flags[k]} + 1);
  } else {
    // A missing label: the script goes on after the menu's block.
    JumpToLabel(e);
  }
  DrawEntry(e, h, 0x000000, 0xFFFFFF);
  if (e.core.DebugMode) ShowDebugFlags(e, e.platform.WindowSurface());
  RestorePointerArea(e);
  if (c.MeshMenuActive) {
    SetPageLine(e, 0, FieldText(e.script.menutbl[h].text));
    c.MenuLit = -1;
    c.MeshMenuActive = 0;
    c.MeshNoCount = 0;
  }
  c.MenuCount = 0;
  SetMenuHover(e, -1);
  StopPointerAnimation(e);
  SetPointerShown(e, false);
  if (e.text.TextFlg) ClearText(e);
  RestartStepTimer(e, e.script.StepPeriod);
}

void ResetChoiceMenu(Engine& e) {
  e.choice.MenuCount = 0;
  e.choice.MenuLit = -1;
  SetMenuHover(e, -1);
  StopPointerAnimation(e);
  SetPointerShown(e, false);
}

void EndChoiceMenus(Engine& e) {
  ChoiceState& c = e.choice;
  c.MenuCount = 0;
  c.MenuLit = -1;
  c.MeshMenuActive = 0;
  c.MeshNoCount = 0;
  SetMenuHover(e, -1);
  StopPointerAnimation(e);
  SetPointerShown(e, false);
}

void EndListMenu(Engine& e) {
  e.choice.MeshMenuActive = 0;
  SetPointerShown(e, true);
}

void RestoreChoiceRecords(Engine& e, const ChoiceState& then) { e.choice = then; }

}  // namespace quillo
