#pragma once
// The text of the picture, kept beside its pixels so a window larger than
// the picture can draw it from the font at its own resolution.
//
// Every character drawn into a picture of the screen's size is recorded as
// it was drawn: its cell, font, bytes and colour, its mask and the pixels it
// covered. Which of them still show is decided from the screen's pixels
// alone, newest first: a character shows while every pixel of its mask
// holds its colour (and its surroundings are not all that colour too); its
// pixels are then put back to what stood under them, which uncovers the
// characters drawn before it. Whatever covered text (a picture drawn over
// it, a transition halfway, a window restored from a copy) thus shows the
// text as the pixels do: a character whose pixels are not all there stays
// pixels. Text that moves (a scrolling picture) stays pixels too.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/glyphs.h"
#include "platform/surface.h"

namespace quillo {

// The characters kept: the oldest are let go beyond this.
constexpr size_t kTextLayerCells = 4096;

class TextLayer {
 public:
  explicit TextLayer(size_t capacity = kTextLayerCells) : capacity_(capacity) {}

  // A character drawn into a picture of the screen's size. One drawn again
  // right over itself (the same character at the same place, in any colour)
  // takes the place of the old one and keeps what stood under it.
  void Record(DrawnCell cell);
  void Clear();
  size_t size() const { return cells_.size(); }

  // Decides from `screen` which characters show and what the screen is
  // without them (called when the screen changed).
  void Update(const Surface& screen);
  // Whether something was recorded since the last Update (live() is then
  // empty until the next).
  bool stale() const { return recorded_; }
  // The characters that show, oldest first (one hidden by the same
  // character drawn later at the same place is left out). Valid until the
  // next Record.
  const std::vector<const DrawnCell*>& live() const { return live_; }
  // The screen with the pixels of the characters that show put back.
  const Surface& textless() const { return textless_; }
  // Whether a change of the screen inside `changed` leaves the last Update's
  // answer as it is: nothing was recorded since, and the rectangle keeps
  // `margin` pixels away from every character kept (one that does not show
  // may show again when its pixels come back).
  bool Unaffected(const Rect& changed, int margin) const;

 private:
  size_t capacity_;
  std::deque<DrawnCell> cells_;
  std::vector<const DrawnCell*> live_;
  Surface textless_;
  bool recorded_ = true;  // something was recorded since the last Update
};

// Where a cell's top-left corner at (x, y) of the picture falls when the
// picture is shown `scale` times its size with its corner at `origin`.
Point ScaledCorner(int x, int y, double scale, Point origin);

}  // namespace quillo
