/*
 * Lays out the message window and paints it with its text. The script commands store the picture,
 * frame position and text origin, and the drawing functions read them back on each call.
 * DrawMessageWindow first saves the scene under the window in the save-under picture, then mixes
 * the frame into the back buffer. While a page stands (TextFlg is 1), the redraw functions put
 * frame and text back over whatever was drawn there, and the save-under must keep holding the
 * scene without the window.
 */
#include "message/message_window.h"

#include <algorithm>
#include <string>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "graphics/draw.h"
#include "graphics/repaint.h"
#include "graphics/start_stop.h"
#include "graphics/surface_ops.h"
#include "reader/scan.h"
#include "resources/parts_pictures.h"

namespace quillo {
namespace {

// Positions are kept as unsigned 16-bit values.
int32_t U16(int32_t v) { return static_cast<uint16_t>(v); }

void ShadowCells(Engine& e, Surface& target, int x0, int y, std::string_view line) {
  const MessageWindowState& w = e.window;
  // A cell's place comes from its number, not from the width of the text before it: size 24 and
  // gap 2 make a step of 26, so cell 3 starts at x0 + 78.
  int32_t step = Wrapping(int64_t{e.text.CharSize} + w.CharGap);
  size_t end = line.find_first_of("\r\n");
  line = line.substr(0, end);
  ForEachTextCell(line, [&](std::string_view bytes, size_t cell) {
    int32_t x = Wrapping(x0 + int64_t{step} * static_cast<int64_t>(cell));
    // The shadow goes first, one pixel right and down, so that the text drawn next covers it where
    // they overlap.
    e.platform.DrawText(target, e.graphics.GameFont, Wrapping(int64_t{x} + 1), Wrapping(int64_t{y} + 1), bytes,
                        FromColorRef(w.TextShadowColor));
    e.platform.DrawText(target, e.graphics.GameFont, x, y, bytes, FromColorRef(e.text.TextColor));
  });
}

// The high-contrast window (a player's setting): the window's inside, where
// the page's text stands (its frame less a border of 4 pixels each side),
// an opaque dark panel, so that nothing of the scene shows through the
// window behind the text. Without the setting nothing is drawn.
constexpr uint32_t kContrastPanel = 0x141414;
constexpr int kContrastBorder = 4;

void FillTextPanel(Engine& e, Surface& back) {
  if (!e.settings.player.high_contrast) return;
  int w = WindowWidth(e) - 2 * kContrastBorder, h = WindowHeight(e) - 2 * kContrastBorder;
  // With no parts picture both sizes come to 0 - 8 = -8, and no panel is drawn.
  if (w <= 0 || h <= 0) return;
  FillRect(back, e.window.FrameOrigin.x + kContrastBorder, e.window.FrameOrigin.y + kContrastBorder, w, h,
           kContrastPanel);
}

}  // namespace

int WindowWidth(const Engine& e) { return e.graphics.hbmpParts01.width; }
// The parts picture is four windows high. At 400 rows the window has 100: its colours start at row
// 0 and its mask at row 100, while the save-under picture, of the same size, keeps the scene from
// row 200.
int WindowHeight(const Engine& e) { return e.graphics.hbmpParts01.height / 4; }

void MesWindowCreate(Engine& e, const ScanResult& a) {
  std::string name(a.Word(0));
  if (name.find(".bmp") == std::string::npos && name.find(".BMP") == std::string::npos) name += ".bmp";
  CopyField(e.window.WindowName, name);
  // The name is kept for saved games; the scenario chooses the picture.
  SetPartsPictures(e, nullptr);
  const PartsPicture* parts = BuiltInPartsPicture(kFirstPartsPicture + e.core.ScenarioNo);
  // When this finds nothing, both pictures stay empty from the call above, the window measures 0 x
  // 0 and its blits draw nothing.
  if (!parts) {
    Refused(e, "MesWindowCreate", "ScenarioNo " + std::to_string(e.core.ScenarioNo) + " has no window picture");
    return;
  }
  SetPartsPictures(e, &parts->picture);
}

void MesWindowCustum(Engine& e, const ScanResult& a) {
  // The nine values are overwritten at once even while a page stands, so of several calls during
  // one page the last one counts.
  for (int i = 0; i < 9; ++i) e.window.Custum[i] = static_cast<int16_t>(a.Int(i));
  if (e.text.TextFlg) {
    e.window.CustumPending = 1;  // applied by the next page, after this one is gone
    return;
  }
  ApplyWindowLayout(e);
}

void ApplyWindowLayout(Engine& e) {
  MessageWindowState& w = e.window;
  const int16_t* v = w.Custum;
  // Custum holds signed 16-bit values, and U16 brings the upper half back: 40000 is stored as
  // -25536 and read here as 40000 again.
  int32_t win_x = U16(v[0]), win_y = U16(v[1]);
  w.PageOrigin = w.FrameOrigin = Point16{win_x, win_y};
  Point16 text;
  // Placement 1 takes v[2] and v[3] as screen positions, placement 2 as offsets from the window's
  // corner: a window at 100 with offset 20 puts the text at 120.
  switch (v[8]) {
    case 1: text = Point16{U16(v[2]), U16(v[3])}; break;
    case 2: text = Point16{U16(win_x + v[2]), U16(win_y + v[3])}; break;
    default:  // centred, and any other placement
      // Columns and rows are measured by CharSize alone: 20 columns of size 24 take 480 pixels, so
      // x is (640 - 480) / 2 = 80.
      text = Point16{U16(Wrapping(640 - int64_t{v[4]} * e.text.CharSize) / 2),
                     U16(Wrapping(480 - int64_t{v[5]} * e.text.CharSize) / 2)};
      break;
  }
  w.PageTextOrigin = w.RedrawTextOrigin = text;
  w.Columns = v[4];
  w.Rows = v[5];
  w.CharGap = v[6];
  w.LineGap = v[7];
  w.FrameMode = 1;
  w.TextShadowColor = 0;
  w.CustumPending = 0;
}

void LOCATE(Engine& e, const ScanResult&) {
  std::string_view line(e.script.LineBuf, strnlen(e.script.LineBuf, kLineBufSize));
  // The numbers are read at fixed places in the raw script line, not from the scan result, so the
  // command's spacing matters.
  int32_t x = FixedNumber(line, 7, 3), y = FixedNumber(line, 11, 3), mode = FixedNumber(line, 15, 1);
  MessageWindowState& w = e.window;
  w.RedrawTextOrigin = Point16{x, y};
  // The frame starts 12 pixels left of and above the text: text at 100 puts it at 88. PageOrigin
  // and PageTextOrigin keep their values.
  w.FrameOrigin = Point16{x - 12, y - 12};
  w.FrameMode = mode;
  w.TextShadowColor = mode == 1 ? 0 : 0x0000FF;
}

void DrawMessageWindow(Engine& e, Surface& surface, int left, int top, int right, int bottom) {
  const GraphicsState& g = e.graphics;
  Surface& back = BackBuffer(e);
  // Mode 0 has no frame: the given rectangle is blackened on both surfaces. The other modes ignore
  // that rectangle and use FrameOrigin and the parts picture's size.
  if (e.window.FrameMode == 0) {
    FillRect(back, left, top, right - left, bottom - top, 0);
    FillRect(surface, left, top, right - left, bottom - top, 0);
    return;
  }
  int x = e.window.FrameOrigin.x, y = e.window.FrameOrigin.y;
  int w = WindowWidth(e), q = WindowHeight(e), h = g.hbmpParts01.height;
  // The scene must be saved before the frame is mixed in, or the window itself would come back as
  // scene later. The And then clears the pixels where the mask is black, and the Or lays the
  // colours into them.
  Blit(WindowSaveUnder(e), 0, h / 2, g.hbmp, x, y, w, q);
  Blit(back, x, y, g.hbmpParts01, 0, q, w, q, BlitOp::And);
  Blit(back, x, y, g.hbmpParts01, 0, 0, w, q, BlitOp::Or);
  FillTextPanel(e, back);
  Blit(surface, x, y, g.hbmp, x, y, w, q);
}

void RedrawWindowOverSprite(Engine& e, int x, int y, int width, int height) {
  if (e.text.TextFlg != 1) return;
  const GraphicsState& g = e.graphics;
  Surface& back = BackBuffer(e);
  int fx = e.window.FrameOrigin.x, fy = e.window.FrameOrigin.y, w = WindowWidth(e), q = WindowHeight(e);
  // Strict on all four sides: the rectangles share at least one pixel.
  if (!(int64_t{fx} - width < x && x < int64_t{fx} + w && int64_t{fy} - height < y && y < int64_t{fy} + q)) return;
  // Repeating the And and Or over a frame already drawn gives the same pixels, so the whole window
  // can be redrawn when only a part was covered. The save-under picture is not touched here.
  Blit(back, fx, fy, g.hbmpParts01, 0, q, w, q, BlitOp::And);
  Blit(back, fx, fy, g.hbmpParts01, 0, 0, w, q, BlitOp::Or);
  FillTextPanel(e, back);
  int line_y = e.window.RedrawTextOrigin.y;
  for (int i = 0; i < e.text.PageLineCount && i < kPageLineCapacity; ++i) {
    ShadowCells(e, back, e.window.RedrawTextOrigin.x, line_y, FieldText(e.text.PageLines[i]));
    line_y = Wrapping(int64_t{line_y} + e.window.LineGap + e.text.CharSize);
  }
}

void RedrawWindowOverPicture(Engine& e, int x, int y, int width, int height) {
  if (e.text.TextFlg != 1 || WindowSaveUnder(e).empty()) return;
  const GraphicsState& g = e.graphics;
  int fx = e.window.FrameOrigin.x, fy = e.window.FrameOrigin.y, w = WindowWidth(e), q = WindowHeight(e);
  int left = std::max(x, fx), top = std::max(y, fy);
  int right = std::min(int64_t{x} + width, int64_t{fx} + w), bottom = std::min(int64_t{y} + height, int64_t{fy} + q);
  if (left >= right || top >= bottom) return;
  // The new picture's part under the window becomes the saved scene, and this has to happen before
  // the window is drawn over it. A window at 50 and a picture from 100 write to the save-under
  // from column 50.
  Blit(WindowSaveUnder(e), left - fx, g.hbmpParts01.height / 2 + top - fy, g.hbmp, left, top, right - left,
       bottom - top);
  RedrawWindowOverSprite(e, x, y, width, height);
}

void RedrawPageWindow(Engine& e) {
  if (e.text.TextFlg != 1 || e.window.FrameMode != 1 || WindowSaveUnder(e).empty()) return;
  int fx = e.window.FrameOrigin.x, fy = e.window.FrameOrigin.y, w = WindowWidth(e), q = WindowHeight(e);
  // The scene the window covers comes back first, as when the page goes.
  Blit(BackBuffer(e), fx, fy, WindowSaveUnder(e), 0, e.graphics.hbmpParts01.height / 2, w, q);
  // Passing the window's own rectangle makes the overlap test succeed, so frame, panel and lines
  // are all drawn.
  RedrawWindowOverSprite(e, fx, fy, w, q);
  Blit(e.platform.WindowSurface(), fx, fy, BackBuffer(e), fx, fy, w, q);
  e.platform.Invalidate(nullptr);
}

void RedrawMessageWindow(Engine& e) {
  // PageOrigin only serves the overlap test here; the painting itself goes to FrameOrigin.
  RedrawWindowOverSprite(e, e.window.PageOrigin.x, e.window.PageOrigin.y, WindowWidth(e), WindowHeight(e));
  SetTransition(e, 0);
  e.platform.Invalidate(nullptr);
}

}  // namespace quillo
