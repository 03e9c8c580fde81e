#include "screens/focus.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/message.h"
#include "screens/choice_menu.h"
#include "screens/name_input.h"
#include "screens/title_menu.h"

namespace quillo {
namespace {

// A screen's entries and the point of the pointer's image that picks one
// (a choice menu looks at its hot spot, the other screens at the pointer's
// own point).
struct Entries {
  std::vector<EntryBox> boxes;
  Point hot;
};

Entries EntriesOf(const Engine& e) {
  int32_t m = e.core.EngineMode;
  if (m >= mode::kMainMenu && m <= mode::kBonusSelect) return {TitleButtons(e), {}};
  if (m == mode::kNameInput) return {NameInputButtons(), {}};
  Entries menu{{}, {kMenuHotX, kMenuHotY}};
  if (m == mode::kPopup) return menu;
  for (int i = 0; i < e.choice.MenuCount && i < kMenuEntries; ++i) {
    const MenuEntry& entry = e.script.menutbl[i];
    if (entry.left > entry.right || entry.top > entry.bottom) continue;
    menu.boxes.push_back(EntryBox{entry.left, entry.top, entry.right, entry.bottom});
  }
  return menu;
}

bool Contains(const EntryBox& b, Point p) { return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom; }

Point Middle(const EntryBox& b) { return {b.left + (b.right - b.left) / 2, b.top + (b.bottom - b.top) / 2}; }

// How far the point lies from the box, squared (0 inside it).
int64_t DistanceSquared(const EntryBox& b, Point p) {
  int64_t dx = p.x < b.left ? b.left - p.x : (p.x > b.right ? p.x - b.right : 0);
  int64_t dy = p.y < b.top ? b.top - p.y : (p.y > b.bottom ? p.y - b.bottom : 0);
  return dx * dx + dy * dy;
}

size_t Nearest(const std::vector<EntryBox>& boxes, Point p) {
  size_t best = 0;
  for (size_t i = 1; i < boxes.size(); ++i) {
    if (DistanceSquared(boxes[i], p) < DistanceSquared(boxes[best], p)) best = i;
  }
  return best;
}

// Whether two boxes share a column (for an up or down step) or a row (for
// a step left or right); an edge they share (a list's rows do) is not enough.
bool InLine(const EntryBox& a, const EntryBox& b, FocusDirection d) {
  bool vertical = d == FocusDirection::kUp || d == FocusDirection::kDown;
  return vertical ? a.left < b.right && b.left < a.right : a.top < b.bottom && b.top < a.bottom;
}

// The entry one step from `from` in direction d, of those whose middle lies
// that way: the nearest of those in line with it (a grid's neighbour in the
// same row or column, a list's next row), else, of those more ahead than
// aside, the nearest counting a step aside twice a step ahead. `from`
// itself when none lies that way.
size_t Next(const std::vector<EntryBox>& boxes, size_t from, FocusDirection d) {
  Point c0 = Middle(boxes[from]);
  size_t best = from;
  std::pair<bool, int64_t> best_score{};
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (i == from) continue;
    Point c = Middle(boxes[i]);
    int64_t ahead = 0, aside = 0;
    switch (d) {
      case FocusDirection::kLeft: ahead = c0.x - c.x, aside = c.y - c0.y; break;
      case FocusDirection::kRight: ahead = c.x - c0.x, aside = c.y - c0.y; break;
      case FocusDirection::kUp: ahead = c0.y - c.y, aside = c.x - c0.x; break;
      case FocusDirection::kDown: ahead = c.y - c0.y, aside = c.x - c0.x; break;
    }
    bool in_line = InLine(boxes[from], boxes[i], d);
    // Out of line, only what lies more ahead than aside.
    if (ahead <= 0 || (!in_line && std::abs(aside) > ahead)) continue;
    std::pair<bool, int64_t> score{!in_line, in_line ? ahead : ahead + 2 * std::abs(aside)};
    if (best == from || score < best_score) {
      best = i;
      best_score = score;
    }
  }
  return best;
}

}  // namespace

std::vector<EntryBox> ScreenEntries(const Engine& e) { return EntriesOf(e).boxes; }

std::optional<Point> FocusStep(const Engine& e, FocusDirection d, Point pointer) {
  Entries entries = EntriesOf(e);
  const std::vector<EntryBox>& boxes = entries.boxes;
  if (boxes.empty()) return std::nullopt;
  Point at{pointer.x + entries.hot.x, pointer.y + entries.hot.y};
  auto under = std::find_if(boxes.begin(), boxes.end(), [&](const EntryBox& b) { return Contains(b, at); });
  size_t to = under == boxes.end() ? Nearest(boxes, at) : Next(boxes, static_cast<size_t>(under - boxes.begin()), d);
  Point c = Middle(boxes[to]);
  return Point{std::clamp(c.x - entries.hot.x, 0, kScreenWidth - 1),
               std::clamp(c.y - entries.hot.y, 0, kScreenHeight - 1)};
}

}  // namespace quillo
