#include "platform/text_layer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace quillo {
namespace {

bool SameCell(const DrawnCell& a, const DrawnCell& b) {
  return a.x == b.x && a.y == b.y && a.text() == b.text() && a.font.height == b.font.height &&
         a.font.width == b.font.width && a.font.weight == b.font.weight;
}

bool SameMask(const DrawnCell& a, const DrawnCell& b) {
  return a.box.left == b.box.left && a.box.top == b.box.top && a.box.right == b.box.right &&
         a.box.bottom == b.box.bottom && a.mask == b.mask;
}

// Whether `cell` shows in `screen`: every pixel of its mask holds its
// colour, and some pixel of its box or the ring around it does not (a
// character in a field of its own colour is not told from the field).
bool Shows(const DrawnCell& cell, const Surface& screen) {
  const Rect& b = cell.box;
  const int w = b.right - b.left;
  for (int y = b.top; y < b.bottom; ++y) {
    const uint32_t* row = screen.row(y) + b.left;
    const uint8_t* mask = cell.mask.data() + static_cast<size_t>(y - b.top) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      if (mask[x] && row[x] != cell.colour) return false;
    }
  }
  int left = std::max(b.left - 1, 0), right = std::min(b.right + 1, screen.width);
  int top = std::max(b.top - 1, 0), bottom = std::min(b.bottom + 1, screen.height);
  for (int y = top; y < bottom; ++y) {
    const uint32_t* row = screen.row(y);
    bool inside_rows = y >= b.top && y < b.bottom;
    for (int x = left; x < right; ++x) {
      if (row[x] == cell.colour) continue;
      bool in_box = inside_rows && x >= b.left && x < b.right;
      if (!in_box ||
          !cell.mask[static_cast<size_t>(y - b.top) * static_cast<size_t>(w) + static_cast<size_t>(x - b.left)])
        return true;
    }
  }
  return false;
}

void PutBack(const DrawnCell& cell, Surface& screen) {
  const Rect& b = cell.box;
  const int w = b.right - b.left;
  for (int y = b.top; y < b.bottom; ++y) {
    uint32_t* row = screen.row(y) + b.left;
    size_t at = static_cast<size_t>(y - b.top) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      if (cell.mask[at + static_cast<size_t>(x)]) row[x] = cell.under[at + static_cast<size_t>(x)];
    }
  }
}

// Whether `drawn` went right over `old`: every pixel of its mask held old's colour.
bool DrawnOver(const DrawnCell& drawn, const DrawnCell& old) {
  for (size_t i = 0; i < drawn.mask.size(); ++i) {
    if (drawn.mask[i] && drawn.under[i] != old.colour) return false;
  }
  return true;
}

bool SameUnder(const DrawnCell& a, const DrawnCell& b) {
  for (size_t i = 0; i < a.mask.size(); ++i) {
    if (a.mask[i] && a.under[i] != b.under[i]) return false;
  }
  return true;
}

}  // namespace

void TextLayer::Record(DrawnCell cell) {
  const size_t pixels =
      static_cast<size_t>(cell.box.right - cell.box.left) * static_cast<size_t>(cell.box.bottom - cell.box.top);
  if (cell.box.empty() || cell.mask.size() != pixels || cell.under.size() != pixels) return;
  for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
    if (!SameCell(*it, cell) || !SameMask(*it, cell)) continue;
    if (DrawnOver(cell, *it)) {
      cell.under = it->under;  // what stood under the old one stands under this one
    } else if (it->colour != cell.colour || !SameUnder(*it, cell)) {
      continue;  // drawn somewhere else that looks the same: both may show again
    }
    cells_.erase(std::next(it).base());
    break;
  }
  cells_.push_back(std::move(cell));
  if (cells_.size() > capacity_) cells_.pop_front();
  live_.clear();
  recorded_ = true;
}

void TextLayer::Clear() {
  cells_.clear();
  live_.clear();
  recorded_ = true;
}

bool TextLayer::Unaffected(const Rect& changed, int margin) const {
  if (recorded_) return false;
  for (const DrawnCell& cell : cells_) {
    const Rect& b = cell.box;
    if (changed.left < b.right + margin && b.left - margin < changed.right && changed.top < b.bottom + margin &&
        b.top - margin < changed.bottom) {
      return false;
    }
  }
  return true;
}

void TextLayer::Update(const Surface& screen) {
  recorded_ = false;
  textless_ = screen;
  live_.clear();
  // Newest first: what a character covered comes back before the older
  // characters under it are looked at.
  std::set<std::tuple<int, int, int, int, int, uint16_t>> shown;
  for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
    const DrawnCell& cell = *it;
    if (cell.box.right > screen.width || cell.box.bottom > screen.height || cell.box.left < 0 || cell.box.top < 0) {
      continue;
    }
    if (!Shows(cell, textless_)) continue;
    PutBack(cell, textless_);
    uint16_t bytes = static_cast<uint16_t>(static_cast<unsigned char>(cell.bytes[0]) << 8 |
                                           static_cast<unsigned char>(cell.bytes[1]));
    auto key = std::make_tuple(cell.x, cell.y, cell.font.height, cell.font.width, cell.font.weight, bytes);
    if (shown.insert(key).second) live_.push_back(&cell);
  }
  std::reverse(live_.begin(), live_.end());
}

Point ScaledCorner(int x, int y, double scale, Point origin) {
  return Point{origin.x + static_cast<int>(std::lround(x * scale)),
               origin.y + static_cast<int>(std::lround(y * scale))};
}

}  // namespace quillo
