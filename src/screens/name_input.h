#pragma once
// The name input: the hero's name clicked together on the kana screen
// (mode 13), at most five full-width characters.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "reader/scan.h"
#include "screens/focus.h"

namespace quillo {

// The kana screen and the mark under the next position.
constexpr char kGridPicture[] = "moji.bmp";
constexpr char kBarPicture[] = "ber.bmp";

// "InputName": the save items go gray, the kana screen opens and the script
// waits until the end button is clicked.
void InputName(Engine& e, const ScanResult& a);

// The name input's handler: `code` 0x202 a click at the point packed in
// `lparam`, 0x205 back, which takes back the last character.
void NameInputEvent(Engine& e, uint32_t code, uint32_t wparam, uint32_t lparam);
// Backspace, back and the delete button: the last character entered goes.
void NameInputDeleteLast(Engine& e);
// The pointer (or the focus) at a client point: the character or button it
// reaches is read aloud.
void NameInputHover(Engine& e, int x, int y);

// The kana grid: eight blocks of 5 x 5 cells of 24 x 25 pixels.
struct KanaBlock {
  int left;
  int top;
  const char* cells;  // 5 rows of 5 two-byte characters, row by row
};
constexpr int kKanaBlocks = 8;
constexpr int kKanaColumns = 5;
constexpr int kKanaRows = 5;
constexpr int kCellWidth = 24;
constexpr int kCellHeight = 25;

// Block b, 1-8 (others are taken as the nearest).
const KanaBlock& KanaBlockAt(int block);
// The two bytes of the cell at (column, row) of block b; a blank cell, and
// any cell outside the grid, holds the full-width space.
std::string_view KanaCell(int block, int column, int row);

// The cells that hold a character, block by block and row by row, then the
// delete and the end button.
std::vector<EntryBox> NameInputButtons();

// Going back to an earlier wait: the name input's records as they stood then.
void RestoreNameInputRecords(Engine& e, const NameInputState& then);

}  // namespace quillo
