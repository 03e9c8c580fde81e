#include "screens/name_input.h"

#include <algorithm>
#include <string>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "core/menu_bar.h"
#include "core/voicing.h"
#include "graphics/draw.h"
#include "graphics/picture_load.h"
#include "message/text_display.h"
#include "reader/step_timer.h"
#include "resources/texts.h"
#include "screens/title_menu.h"

namespace quillo {
namespace {

constexpr int kGridSlot = 10;
constexpr int kBarSlot = 11;
constexpr int kNameX = 255;                      // the name box's first character cell
constexpr int kNameY = 43;                       // where an entered character's cell is copied to
constexpr int kBarY = 68;                        // the mark under the next position
constexpr std::string_view kBlank = "\x81\x40";  // the full-width space of a blank cell

constexpr KanaBlock kBlocks[kKanaBlocks] = {
    {45, 100, texts::kKanaBlock1},  {185, 100, texts::kKanaBlock2}, {328, 100, texts::kKanaBlock3},
    {468, 100, texts::kKanaBlock4}, {45, 249, texts::kKanaBlock5},  {185, 249, texts::kKanaBlock6},
    {328, 249, texts::kKanaBlock7}, {468, 249, texts::kKanaBlock8},
};

// The name substitution table: a row's name, compared with the whole name,
// and its replacement; the special row (the seventh) has none.
struct NameRow {
  const char* name;
  const char* replacement;  // null: the special mode
};
constexpr NameRow kRows[] = {
    {texts::kNameRow1, texts::kNameRow1To},
    {texts::kNameRow2, texts::kNameRow2To},
    {texts::kNameRow3, texts::kNameRow3To},
    {texts::kNameRow4, texts::kNameRow4To},
    {texts::kNameRow5, texts::kNameRow5To},
    {texts::kNameRow6, texts::kNameRow6To},
    {texts::kNameRow7, nullptr},
    {texts::kNameRow8, texts::kNameRow8To},
};

// Hit rectangles, edges included.
struct Box {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr Box kDeleteButton{24, 400, 127, 439};
constexpr Box kEndButton{504, 400, 607, 439};

Box BlockBox(const KanaBlock& b) {
  return {b.left, b.top, b.left + kKanaColumns * kCellWidth - 1, b.top + kKanaRows * kCellHeight - 1};
}

// What stands at a client point: a kana block's cell (block 1-8 with its
// column and row), one of the two buttons, or nothing.
struct NameHit {
  enum class Kind : uint8_t { kNone, kCell, kDelete, kEnd };
  Kind kind = Kind::kNone;
  int block = 0, column = 0, row = 0;
};

NameHit HitAt(int x, int y) {
  for (int b = 1; b <= kKanaBlocks; ++b) {
    const KanaBlock& block = KanaBlockAt(b);
    if (BlockBox(block).Contains(x, y)) {
      return NameHit{NameHit::Kind::kCell, b, (x - block.left) / kCellWidth, (y - block.top) / kCellHeight};
    }
  }
  if (kDeleteButton.Contains(x, y)) return NameHit{NameHit::Kind::kDelete};
  if (kEndButton.Contains(x, y)) return NameHit{NameHit::Kind::kEnd};
  return {};
}

int BarWidth(const Engine& e) { return e.graphics.hbmpBak[kBarSlot].width; }

// The whole of a slot's picture into the back buffer at (x, y).
void PutWhole(Engine& e, int slot, int x, int y) {
  const Surface& s = e.graphics.hbmpBak[slot];
  PutPicture(e, slot, x, y, 0, 0, s.width - 1, s.height - 1);
}

// The screen with the mark under the next position.
void DrawBase(Engine& e) {
  PutWhole(e, kGridSlot, 0, 0);
  PutWhole(e, kBarSlot, kNameX + BarWidth(e) * e.nameInput.enteredCount, kBarY);
}

// The screen again, and each entered character's cell copied into the name
// box: 25 x 26 pixels, a pixel more each way than the grid's cell.
void Redraw(Engine& e) {
  DrawBase(e);
  const NameInputState& n = e.nameInput;
  int w = BarWidth(e);
  for (int i = 0; i < n.enteredCount && i < kNameLength; ++i) {
    const NameCell& c = n.cells[i];
    if (c.block < 1 || c.block > kKanaBlocks) continue;
    const KanaBlock& b = KanaBlockAt(c.block);
    int left = b.left + kCellWidth * c.column, top = b.top + kCellHeight * c.row;
    PutPicture(e, kGridSlot, kNameX + w * i, kNameY, left, top, left + kCellWidth, top + kCellHeight);
  }
  e.platform.Invalidate(nullptr);
}

void EnterCell(Engine& e, int block, int column, int row) {
  NameInputState& n = e.nameInput;
  std::string_view cell = KanaCell(block, column, row);
  if (cell == kBlank || n.enteredCount >= kNameLength) return;
  std::string name(FieldText(e.text.HeroName));
  name += cell;
  SetHeroName(e, name);
  Say(e, cell);
  n.cells[n.enteredCount] =
      NameCell{static_cast<uint16_t>(block), static_cast<uint16_t>(column), static_cast<uint16_t>(row)};
  ++n.enteredCount;
}

void DeleteLast(Engine& e) {
  NameInputState& n = e.nameInput;
  if (n.enteredCount == 0) return;
  --n.enteredCount;
  std::string_view name = FieldText(e.text.HeroName);
  size_t cut = size_t{2} * n.enteredCount;
  if (cut < name.size()) SetHeroName(e, name.substr(0, cut));
  n.cells[n.enteredCount].block = 0;
}

// The special mode: every scenario counts as ended and every scene as seen.
// Each byte of both arrays becomes 1, so each element reads 0x0101.
void SwitchOnSpecialMode(Engine& e) {
  ShowMessage(e, texts::kSpecialMode, texts::kTitle, mb::kOk);
  for (uint16_t& f : e.flag.EndFlags) f = 0x0101;
  for (auto& scenario : e.flag.LookFlags) {
    for (uint16_t& f : scenario) f = 0x0101;
  }
}

void Finish(Engine& e) {
  e.core.EngineMode = mode::kPlay;
  RestartStepTimer(e, e.script.StepPeriod);
  ClearScreen(e);
  if (e.nameInput.enteredCount == 0) SetHeroName(e, texts::kDefaultHeroName);
  // Row by row, each written in its turn: a replacement that is a later
  // row's name is matched by that row too.
  for (const NameRow& row : kRows) {
    if (FieldText(e.text.HeroName) != row.name) continue;
    if (row.replacement == nullptr) {
      SwitchOnSpecialMode(e);
    } else {
      SetHeroName(e, row.replacement);
    }
  }
  EnableSaveItems(e, true);
}

}  // namespace

const KanaBlock& KanaBlockAt(int block) { return kBlocks[std::clamp(block, 1, kKanaBlocks) - 1]; }

std::string_view KanaCell(int block, int column, int row) {
  if (block < 1 || block > kKanaBlocks || column < 0 || column >= kKanaColumns || row < 0 || row >= kKanaRows) {
    return kBlank;
  }
  return std::string_view(KanaBlockAt(block).cells + row * 2 * kKanaColumns + column * 2, 2);
}

void NameInputDeleteLast(Engine& e) {
  NameInputState& n = e.nameInput;
  n.previousCount = n.enteredCount;
  DeleteLast(e);
  if (n.enteredCount != n.previousCount) Redraw(e);
}

void NameInputHover(Engine& e, int x, int y) {
  // Items: 1-200 the cells (block, row, column), 201 and 202 the buttons.
  int item = -1;
  std::string_view text;
  NameHit hit = HitAt(x, y);
  switch (hit.kind) {
    case NameHit::Kind::kCell:
      text = KanaCell(hit.block, hit.column, hit.row);
      if (text != kBlank) item = (hit.block - 1) * 25 + hit.row * 5 + hit.column + 1;
      break;
    case NameHit::Kind::kDelete: item = 201, text = texts::kSayNameDelete; break;
    case NameHit::Kind::kEnd: item = 202, text = texts::kSayNameEnd; break;
    case NameHit::Kind::kNone: break;
  }
  SayFocus(e, item, text);
}

void InputName(Engine& e, const ScanResult&) {
  EnableSaveItems(e, false);
  // The whole field is cleared, the bytes after the terminator too (a saved
  // game keeps all 40).
  static constexpr char kZeros[kHeroNameSize] = {};
  SetHeroName(e, std::string_view(kZeros, kHeroNameSize - 1));
  // Loaded before the mode changes: in modes 5 and 12 the pictures come from
  // the scenario's folder.
  LoadPictureFile(e, kGridSlot, kGridPicture, 1);
  LoadPictureFile(e, kBarSlot, kBarPicture, 0);
  NameInputState& n = e.nameInput;
  n.previousCount = 0;
  n.enteredCount = 0;
  e.core.EngineMode = mode::kNameInput;
  DrawBase(e);
  e.platform.Invalidate(nullptr);
  for (NameCell& c : n.cells) c = NameCell{};
  StopStepTimer(e);
}

void NameInputEvent(Engine& e, uint32_t code, uint32_t, uint32_t lparam) {
  NameInputState& n = e.nameInput;
  if (code == kBackEvent) {
    // Back (the right button, Esc) takes back the last character, as the
    // delete button does.
    NameInputDeleteLast(e);
    return;
  }
  if (code != kClickEvent) return;
  int x = LowWord(lparam), y = HighWord(lparam);
  n.previousCount = n.enteredCount;
  NameHit hit = HitAt(x, y);
  switch (hit.kind) {
    case NameHit::Kind::kCell: EnterCell(e, hit.block, hit.column, hit.row); break;
    case NameHit::Kind::kDelete: DeleteLast(e); break;
    case NameHit::Kind::kEnd: Finish(e); break;
    case NameHit::Kind::kNone: return;
  }
  if (n.enteredCount != n.previousCount) Redraw(e);
}

std::vector<EntryBox> NameInputButtons() {
  std::vector<EntryBox> boxes;
  for (int b = 1; b <= kKanaBlocks; ++b) {
    const KanaBlock& block = KanaBlockAt(b);
    for (int row = 0; row < kKanaRows; ++row) {
      for (int column = 0; column < kKanaColumns; ++column) {
        if (KanaCell(b, column, row) == kBlank) continue;
        int left = block.left + kCellWidth * column, top = block.top + kCellHeight * row;
        boxes.push_back(EntryBox{left, top, left + kCellWidth - 1, top + kCellHeight - 1});
      }
    }
  }
  for (const Box& button : {kDeleteButton, kEndButton}) {
    boxes.push_back(EntryBox{button.left, button.top, button.right, button.bottom});
  }
  return boxes;
}

void RestoreNameInputRecords(Engine& e, const NameInputState& then) { e.nameInput = then; }

}  // namespace quillo
