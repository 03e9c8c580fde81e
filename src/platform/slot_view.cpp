/*
 * Turns keys and mouse picks into one selected index, a save-or-load mode and, on Enter, Delete or
 * close, a SlotChoice for the caller to act on; the slot list is held by reference and must
 * outlive the view.
 */
#include "platform/slot_view.h"

#include <algorithm>

namespace quillo {

SlotView::SlotView(const std::vector<SlotListing>& slots, bool can_save, bool can_load)
    : slots_(slots), can_save_(can_save), can_load_(can_load), saving_(can_save) {}

void SlotView::Move(int by) {
  if (slots_.empty()) return;
  // Stops at either end: with 23 slots, Down from 21 asks for 23 and lands on 22. An empty list
  // must return first, since std::clamp needs an upper bound not below the lower, and here it
  // would be -1.
  selected_ = std::clamp(selected_ + by, 0, static_cast<int>(slots_.size()) - 1);
}

void SlotView::Select(int index) {
  if (index >= 0 && index < static_cast<int>(slots_.size())) selected_ = index;
}

void SlotView::SetSaving(bool saving) {
  if (saving ? can_save_ : can_load_) saving_ = saving;
}

std::optional<SlotChoice> SlotView::Press(Key key) {
  switch (key) {
    case Key::kLeft: Move(-1); break;
    case Key::kRight: Move(1); break;
    case Key::kUp: Move(-kColumns); break;
    case Key::kDown: Move(kColumns); break;
    case Key::kPageUp: Move(-kPerPage); break;
    case Key::kPageDown: Move(kPerPage); break;
    case Key::kSwitch: SetSaving(!saving_); break;
    case Key::kClose: return SlotChoice{};
    case Key::kEnter:
      if (slots_.empty() || !(saving_ ? can_save_ : can_load_)) break;
      return SlotChoice{saving_ ? SlotChoice::Kind::kSave : SlotChoice::Kind::kLoad, slots_[selected_].number};
    case Key::kDelete:
      if (slots_.empty() || slots_[selected_].state == SlotListing::State::kEmpty) break;
      return SlotChoice{SlotChoice::Kind::kDelete, slots_[selected_].number};
  }
  return std::nullopt;
}

}  // namespace quillo
