#pragma once
// The save and load screen as the window shows it, apart from drawing: the
// slots in pages of two columns by five rows, the slot the keys have
// selected, and whether Enter saves or loads. Every key and button of the
// screen comes here, from the keyboard, the mouse or a game controller, so
// each reaches every slot the same way.

#include <optional>
#include <vector>

#include "platform/platform.h"

namespace quillo {

class SlotView {
 public:
  static constexpr int kColumns = 2;
  static constexpr int kRows = 5;
  static constexpr int kPerPage = kColumns * kRows;

  enum class Key : uint8_t { kLeft, kRight, kUp, kDown, kPageUp, kPageDown, kEnter, kDelete, kSwitch, kClose };

  SlotView(const std::vector<SlotListing>& slots, bool can_save, bool can_load);

  // A key (or a button): the choice it makes, if it makes one. The arrows
  // move the selection (from one page to the next at its edges), PageUp and
  // PageDown move it a page, Enter saves into or loads the slot selected,
  // Delete deletes it (a slot with a game or a damaged one), the switch
  // turns between saving and loading where both are offered, and the close
  // leaves the screen.
  std::optional<SlotChoice> Press(Key key);
  // The mouse on the slot at this index of the list (hover or click).
  void Select(int index);
  // Saving (true) or loading, where that is offered.
  void SetSaving(bool saving);

  const std::vector<SlotListing>& slots() const { return slots_; }
  int selected() const { return selected_; }
  int page() const { return selected_ / kPerPage; }
  int pages() const { return (static_cast<int>(slots_.size()) + kPerPage - 1) / kPerPage; }
  bool saving() const { return saving_; }
  bool can_save() const { return can_save_; }
  bool can_load() const { return can_load_; }

 private:
  void Move(int by);
  const std::vector<SlotListing>& slots_;
  bool can_save_, can_load_;
  bool saving_;
  int selected_ = 0;
};

}  // namespace quillo
