#pragma once
// The message window's and the text display's records.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace quillo {

constexpr int kPageLineCapacity = 5;
constexpr size_t kPageLineSize = 80;
constexpr size_t kWindowNameSize = 256;
constexpr size_t kHeroNameSize = 40;

struct Point16 {
  int32_t x = 0;
  int32_t y = 0;
};

struct MessageWindowState {
  char WindowName[kWindowNameSize] = {};  // the name given to MesWindowCreate
  int16_t Custum[9] = {};                 // the nine MesWindowCustum values, as a saved game keeps them
  int32_t CustumPending = 0;
  // The window's origin and the text origin, each kept twice: the page's
  // (set only by MesWindowCustum) and the frame's or redraw's (also LOCATE).
  Point16 PageOrigin, FrameOrigin, PageTextOrigin, RedrawTextOrigin;
  int32_t Columns = 0, Rows = 0, CharGap = 0, LineGap = 0;
  int32_t FrameMode = 0;
  uint32_t TextShadowColor = 0x0000FF;  // 0xBBGGRR
};

// The text speed: a page's characters, one after another. Each cell is
// drawn where the page would have drawn it at once, in its line's colour.
struct RevealCell {
  int32_t x = 0, y = 0;
  char bytes[2] = {};
  uint8_t size = 0;                 // 1 or 2 bytes
  uint32_t colour = 0, shadow = 0;  // 0xBBGGRR
};
struct TextRevealState {
  std::vector<RevealCell> cells;  // the page's cells; those from `next` on are still to come
  size_t next = 0;
  int32_t timer = 0;  // its timer runs
};

struct TextState {
  int32_t TextFlg = 0;
  int32_t WindowShown = 0;
  uint32_t TextColor = 0xFFFFFF;  // 0xBBGGRR
  int32_t CharSize = 16;
  int32_t PageFont = 0;                       // 1 while a font line's font draws the text (0: the start-up font)
  char HeroName[kHeroNameSize] = "\x8B\xC5";  // 暁, the name the name input gives when none is entered
  char PageLines[kPageLineCapacity][kPageLineSize] = {};
  int32_t PageLineCount = 0;
  TextRevealState reveal;  // our own: the characters still to appear at the text speed
};

}  // namespace quillo

namespace quillo {

// The text history: the pages shown since the program started, as they
// were shown, the newest last (at most the settings' history length).
struct HistoryState {
  std::vector<HistoryPage> pages;
  uint32_t voicesSeen = 0;  // the sound's voice count when the last page was kept
  bool standing = false;    // the newest page still stands in the window
  uint64_t kept = 0;        // pages kept since the start (those trimmed off the front included)
};

}  // namespace quillo
