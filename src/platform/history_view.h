#pragma once
// The text history as both backends show it: where each page stands, how
// the wheel scrolls it, what a click means, and (in the window) its picture:
// the pages in the game font on an opaque panel over the dimmed scene, the newest at
// the bottom, a mark before each page that has a voice and beside each page
// read in an earlier run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/surface.h"

namespace quillo {

class GlyphRenderer;

class HistoryView {
 public:
  // The panel, in client pixels; a click outside it closes the history.
  static constexpr Rect kPanel{24, 16, 616, 464};
  static constexpr int kRowHeight = 18;  // with the 16-pixel font; in proportion with a larger one
  static constexpr int kPageGap = 10;
  static constexpr int kTextLeft = kPanel.left + 32;    // after the voice mark's column
  static constexpr int kTextRight = kPanel.right - 16;  // before the scroll bar
  // The "return here" mark's column, left of the voice mark's: a click in it
  // beside a page the game can go back to goes back there.
  static constexpr int kReturnLeft = kPanel.left + 1;
  static constexpr int kReturnRight = kPanel.left + 11;

  // The pages laid out for a font `text_height` pixels high (its one-byte
  // characters half as wide).
  explicit HistoryView(const std::vector<HistoryPage>& pages, int text_height = 16);

  // What an input did.
  enum class Outcome : uint8_t { kNone, kScrolled, kClose, kPlayVoice, kReturn };
  struct Result {
    Outcome outcome = Outcome::kNone;
    std::string voice;  // with kPlayVoice
    int page = -1;      // with kReturn: the page to go back to
  };
  // The wheel: up shows older pages, one a notch; down at the bottom closes.
  Result Wheel(int notches);
  // A left click: outside the panel it closes; in the return column beside
  // a page marked can_return it goes back there; on a page with a voice it
  // plays it.
  Result Click(int x, int y) const;
  // The page under the pointer is lit while it has a voice.
  void Hover(int x, int y);

  // A page as it stands on the panel now: its index and its rows' top and bottom.
  struct Placed {
    int page = 0;
    int top = 0;
    int bottom = 0;
  };
  const std::vector<Placed>& placed() const { return placed_; }
  // Pages hidden below the bottom one (0: the newest is at the bottom).
  int offset() const { return offset_; }
  // A row of text, in pixels.
  int row_height() const { return row_height_; }

  // Draws the history over `scene` into `target` (both 640x480) with `font`.
  void Draw(const Surface& scene, Surface& target, GlyphRenderer& glyphs, int font) const;

  // A line cut into the rows the panel's width holds (a two-byte character
  // is never split), for one-byte characters `half_width` pixels wide.
  static std::vector<std::string> Rows(const std::string& line, int half_width = 8);

 private:
  void Place();
  const HistoryPage* PageAt(int y) const;

  const std::vector<HistoryPage>& pages_;
  int half_width_ = 8;
  int row_height_ = kRowHeight;
  std::vector<int> heights_;  // each page's rows, in pixels
  std::vector<Placed> placed_;
  int offset_ = 0;
  int hovered_ = -1;
};

}  // namespace quillo
