/*
 * Lays out the pages of the text history from the bottom of a fixed panel upwards, answers wheel,
 * click and hover, and paints the result. The constructor measures the pages once; Place turns
 * those heights and the scroll offset into `placed_`, the list that clicks, hovering and drawing
 * read. Whatever changes `offset_` must therefore call Place before anything else looks at the
 * list. Line wrapping is shared by measuring and drawing, which keeps the painted rows inside the
 * heights computed for them.
 */
#include "platform/history_view.h"

#include <algorithm>

#include "platform/codec.h"
#include "platform/glyphs.h"

namespace quillo {
namespace {

constexpr int kRowsTop = HistoryView::kPanel.top + 8;
constexpr int kRowsBottom = HistoryView::kPanel.bottom - 8;
constexpr uint32_t kBorder = 0x8090A8;
constexpr uint32_t kVoiceMark = 0xB0B8C8;
constexpr uint32_t kVoiceMarkLit = 0xFFE080;

// The scene at three eighths of its brightness.
uint32_t Dim(uint32_t p) { return ((p >> 2) & 0x3F3F3F) + ((p >> 3) & 0x1F1F1F); }

// The panel's ink blue: opaque, so nothing of the page behind it shows.
constexpr uint32_t kPanelInk = 0x101828;

// The right and bottom edges are exclusive, and the rectangle is clipped to the surface, so one
// lying outside it draws nothing.
void Fill(Surface& s, int left, int top, int right, int bottom, uint32_t colour) {
  for (int y = std::max(top, 0); y < std::min(bottom, s.height); ++y) {
    uint32_t* row = s.row(y);
    for (int x = std::max(left, 0); x < std::min(right, s.width); ++x) row[x] = colour;
  }
}

// The voice mark: a small triangle pointing right, as on a play button.
void VoiceMark(Surface& s, int x, int y, uint32_t colour) {
  for (int row = 0; row < 11; ++row) {
    // `half` climbs from 0 to 5 and falls back to 0, so the rows are 1 to 6 pixels wide with the
    // tip at row 5.
    int half = row < 6 ? row : 10 - row;
    Fill(s, x, y + row, x + 1 + half, y + row + 1, colour);
  }
}

// The read mark, beside the voice mark's column: a small square, for a page
// the player had read in an earlier run.
constexpr uint32_t kReadMark = 0x5A9A6A;
void ReadMark(Surface& s, int x, int y) { Fill(s, x, y, x + 5, y + 5, kReadMark); }
// "Return here": a small arrow pointing left and up, as a hook going back.
void ReturnMark(Surface& s, int x, int y, uint32_t colour) {
  Fill(s, x + 2, y + 3, x + 8, y + 4, colour);  // the hook's top
  Fill(s, x + 7, y + 3, x + 8, y + 10, colour);
  Fill(s, x + 2, y + 9, x + 8, y + 10, colour);                                         // back along the bottom
  // Three columns, 1, 3 and 5 pixels tall from left to right, centred on the hook's top line.
  for (int d = 0; d < 3; ++d) Fill(s, x + d, y + 3 - d, x + d + 1, y + 4 + d, colour);  // the arrow's head
}

}  // namespace

// The pages are kept by reference and measured just here, so the vector must outlive the view and
// stay unchanged. A 24-pixel font gives half-width cells of 12 and rows of 24 * 18 / 16 = 27
// pixels.
HistoryView::HistoryView(const std::vector<HistoryPage>& pages, int text_height)
    : pages_(pages),
      half_width_(std::max(1, text_height / 2)),
      row_height_(std::max(1, text_height * kRowHeight / 16)) {
  for (const HistoryPage& page : pages_) {
    int rows = 0;
    for (const std::string& line : page.lines) {
      // An empty line wraps to no rows but still takes up one, as it does in Draw.
      rows += static_cast<int>(std::max<size_t>(Rows(line, half_width_).size(), 1));
    }
    heights_.push_back(std::max(rows, 1) * row_height_);
  }
  Place();
}

std::vector<std::string> HistoryView::Rows(const std::string& line, int half_width) {
  // With 8-pixel cells this is (600 - 56) / 8 = 68 cells.
  const int width = (kTextRight - kTextLeft) / std::max(1, half_width);  // in half-width cells
  std::vector<std::string> rows;
  std::string row;
  int used = 0;
  for (size_t i = 0; i < line.size();) {
    size_t n =
        std::min<size_t>(static_cast<size_t>(SjisCharLength(static_cast<unsigned char>(line[i]))), line.size() - i);
    // In Shift_JIS a character's byte count serves as its width in cells: one byte is half-width,
    // two bytes full-width. With 67 cells used, a two-byte character would make 69 and so starts
    // the next row.
    int cells = static_cast<int>(n);
    // The test for an empty row lets a character wider than the whole row stand alone, instead of
    // pushing an empty row before it.
    if (used + cells > width && !row.empty()) {
      rows.push_back(row);
      row.clear();
      used = 0;
    }
    row.append(line, i, n);
    used += cells;
    i += n;
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

void HistoryView::Place() {
  placed_.clear();
  int bottom = kRowsBottom;
  // Starts at the newest page not scrolled away and works back. With one-row pages of 18 pixels,
  // the first stands at 438 to 456 and the next, after the gap of 10, at 410 to 428.
  for (int i = static_cast<int>(pages_.size()) - 1 - offset_; i >= 0; --i) {
    int top = bottom - heights_[static_cast<size_t>(i)];
    // The bottom page always stands, however tall; others only whole.
    if (top < kRowsTop && !placed_.empty()) break;
    placed_.push_back(Placed{i, top, bottom});
    bottom = top - kPageGap;
  }
  // Filled from the bottom up, then turned round: Wheel and the scroll bar take front() as the
  // oldest page on the panel and back() as the newest.
  std::reverse(placed_.begin(), placed_.end());
}

HistoryView::Result HistoryView::Wheel(int notches) {
  Result r;
  // Scrolling up ends once page 0 is placed. The condition reads `placed_`, so Place has to run
  // after each notch.
  for (; notches > 0 && !placed_.empty() && placed_.front().page > 0; --notches) {
    ++offset_;
    Place();
    r.outcome = Outcome::kScrolled;
  }
  for (; notches < 0; ++notches) {
    // Closing drops the notches that remain. From offset 2, Wheel(-3) scrolls twice and closes on
    // the third.
    if (offset_ == 0) return Result{Outcome::kClose, {}};
    --offset_;
    Place();
    r.outcome = Outcome::kScrolled;
  }
  return r;
}

const HistoryPage* HistoryView::PageAt(int y) const {
  for (const Placed& p : placed_) {
    // A point in the gap between two pages belongs to neither and gives null.
    if (y >= p.top && y < p.bottom) return &pages_[static_cast<size_t>(p.page)];
  }
  return nullptr;
}

HistoryView::Result HistoryView::Click(int x, int y) const {
  if (x < kPanel.left || x >= kPanel.right || y < kPanel.top || y >= kPanel.bottom) return Result{Outcome::kClose, {}};
  const HistoryPage* page = PageAt(y);
  // Tested before the voice, so on a page with both, the return column goes back and the rest of
  // the row plays.
  if (page && page->can_return && x >= kReturnLeft && x < kReturnRight) {
    // PageAt's pointer leads into this same vector, so the difference is the page's index.
    return Result{Outcome::kReturn, {}, static_cast<int>(page - pages_.data())};
  }
  if (page && !page->voice.empty()) return Result{Outcome::kPlayVoice, page->voice};
  return Result{};
}

void HistoryView::Hover(int x, int y) {
  // Cleared first, so leaving the pages puts the light out. The index names a page, not a place,
  // so after a scroll the light stays with its page until the next call.
  hovered_ = -1;
  if (x < kPanel.left || x >= kPanel.right) return;
  for (const Placed& p : placed_) {
    if (y >= p.top && y < p.bottom && !pages_[static_cast<size_t>(p.page)].voice.empty()) hovered_ = p.page;
  }
}

void HistoryView::Draw(const Surface& scene, Surface& target, GlyphRenderer& glyphs, int font) const {
  if (target.width != scene.width || target.height != scene.height) target = Surface(scene.width, scene.height);
  for (int y = 0; y < scene.height; ++y) {
    const uint32_t* from = scene.row(y);
    uint32_t* to = target.row(y);
    bool in_rows = y >= kPanel.top && y < kPanel.bottom;
    for (int x = 0; x < scene.width; ++x) {
      to[x] = in_rows && x >= kPanel.left && x < kPanel.right ? kPanelInk : Dim(from[x]);
    }
  }
  Fill(target, kPanel.left, kPanel.top, kPanel.right, kPanel.top + 1, kBorder);
  Fill(target, kPanel.left, kPanel.bottom - 1, kPanel.right, kPanel.bottom, kBorder);
  Fill(target, kPanel.left, kPanel.top, kPanel.left + 1, kPanel.bottom, kBorder);
  Fill(target, kPanel.right - 1, kPanel.top, kPanel.right, kPanel.bottom, kBorder);

  for (const Placed& p : placed_) {
    const HistoryPage& page = pages_[static_cast<size_t>(p.page)];
    bool lit = p.page == hovered_;
    if (lit) {
      // Reaches two pixels past the page at both ends, well within the gap of 10. It must come
      // before the marks and text, or it would tint them too.
      for (int y = std::max(p.top - 2, 0); y < std::min(p.bottom + 2, target.height); ++y) {
        uint32_t* row = target.row(y);
        // The mask clears the lowest bit of each channel, so halving moves no bit into the channel
        // below. On the bare panel, 0x101828 becomes 0x080C14 + 0x202838 = 0x28344C.
        for (int x = kPanel.left + 4; x < kTextRight + 4; ++x) row[x] = (row[x] & 0xFEFEFE) / 2 + 0x202838;
      }
    }
    // The marks stand in the middle of the page's first row.
    int mark_y = p.top + (row_height_ - 11) / 2;
    if (page.can_return) ReturnMark(target, kReturnLeft, mark_y, kVoiceMark);
    if (!page.voice.empty()) VoiceMark(target, kPanel.left + 12, mark_y, lit ? kVoiceMarkLit : kVoiceMark);
    if (page.read_before) ReadMark(target, kPanel.left + 22, p.top + (row_height_ - 5) / 2);
    int y = p.top;
    for (size_t l = 0; l < page.lines.size(); ++l) {
      // `colours` may be shorter than `lines`; the lines beyond its end are white.
      uint32_t colour = l < page.colours.size() ? page.colours[l] : 0xFFFFFF;
      std::vector<std::string> rows = Rows(page.lines[l], half_width_);
      if (rows.empty()) rows.emplace_back();
      for (const std::string& row : rows) {
        if (!row.empty()) {
          // The shadow goes first, one pixel right and down, so that the text covers it.
          glyphs.Draw(font, target, kTextLeft + 1, y + 1, row, page.shadow);
          glyphs.Draw(font, target, kTextLeft, y, row, colour);
        }
        y += row_height_;
      }
    }
  }

  // The scroll bar: where the pages shown stand among all of them.
  int n = static_cast<int>(pages_.size());
  // Drawn just when some page is hidden above or below.
  if (n > 0 && !placed_.empty() && (placed_.front().page > 0 || offset_ > 0)) {
    int track = kRowsBottom - kRowsTop;
    int first = placed_.front().page, last = placed_.back().page + 1;
    // Places are counted in pages, not pixels. With pages 4 to 6 of 10 placed on the 432-pixel
    // track, the thumb runs from 24 + 172 = 196 to 24 + 302 = 326. It is at least 6 pixels tall,
    // which could carry it past the track's end, so its bottom is clipped when drawn.
    int top = kRowsTop + track * first / n, bottom = kRowsTop + std::max(track * last / n, track * first / n + 6);
    Fill(target, kPanel.right - 10, kRowsTop, kPanel.right - 7, kRowsBottom, 0x303848);
    Fill(target, kPanel.right - 11, top, kPanel.right - 6, std::min(bottom, kRowsBottom), kBorder);
  }
}

}  // namespace quillo
