/*
 * Reads a story page line by line from the script, draws it in the message window and keeps its
 * lines for redraws and the history. ShowTextPage drives this: a line changes the colour or the
 * font, is passed over, or goes through ReplaceNameMarker to ShowTextLine, which draws its cells
 * at once or queues them in the reveal record. Queued cells are drawn by TextRevealTick, one a
 * tick, until FinishTextReveal draws the rest or ClearText drops them. TextFlg marks a framed page
 * or a menu standing in the window, and WindowShown is what ToggleWindowShown flips.
 */
#include "message/text_display.h"

#include <cstring>
#include <vector>

#include "core/bytes.h"
#include "core/debug_log.h"
#include "core/voicing.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"
#include "message/history.h"
#include "message/message_window.h"
#include "reader/scan.h"
#include "reader/script_file.h"
#include "reader/step_timer.h"
#include "reader/wait_marker.h"
#include "resources/texts.h"
#include "sound/wave.h"

namespace quillo {
namespace {

constexpr size_t kLineLimit = kLineBufSize - 1;

bool StartsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

// The font line replaces the game font: n pixels high, n / 2 wide, normal
// weight, fixed pitch.
void SetPageFont(Engine& e, int32_t n) {
  e.text.CharSize = n;
  e.text.PageFont = 1;
  if (e.graphics.GameFont != 0) e.platform.DeleteFont(e.graphics.GameFont);
  SetGameFont(e, e.platform.CreateFont(FontSpec{n, n / 2, 400, true, texts::kGameFontFace}));
}

// The text speed shows a framed page that waits for its click one cell
// after another; every other page, and every page while Ctrl skips, at once.
bool RevealsPage(const Engine& e) {
  return e.settings.player.text_speed > 0 && e.core.CtrlSkip == 0 && e.settings.MsgWait != 0 && e.window.FrameMode == 1;
}

void DrawCell(Engine& e, const RevealCell& c) {
  DrawShadowText(e, e.platform.WindowSurface(), c.x, c.y, std::string_view(c.bytes, c.size), c.colour, c.shadow);
}

// The cells still to come appear at once.
void DrawPendingCells(Engine& e) {
  TextRevealState& r = e.text.reveal;
  for (; r.next < r.cells.size(); ++r.next) DrawCell(e, r.cells[r.next]);
}

// Drops the queue without drawing it, so a caller that wants the rest of the page on screen must
// call DrawPendingCells first, as FinishTextReveal does.
void StopReveal(Engine& e) {
  TextRevealState& r = e.text.reveal;
  if (r.timer != 0) e.platform.KillTimer(timer::kTextReveal);
  r.timer = 0;
  r.cells.clear();
  r.next = 0;
}

// The page's cells appear one a tick: (11 - speed) × 10 ms each.
void StartReveal(Engine& e) {
  TextRevealState& r = e.text.reveal;
  // Speed 1 gives 100 ms and speed 10 gives 10 ms; speed 0 queues no cells, so it does not come
  // here.
  uint32_t ms = static_cast<uint32_t>(RevealMillisPerCell(e.settings.player.text_speed));
  r.timer = e.platform.SetTimer(timer::kTextReveal, ms) ? static_cast<int32_t>(timer::kTextReveal) : 0;
  e.platform.Note("TextReveal", {Int("cells", static_cast<int64_t>(r.cells.size())), Int("ms", ms)});
  // Without a timer no tick would come and the page would stay unfinished, so the rest is drawn
  // now.
  if (r.timer == 0) FinishTextReveal(e);
}

// One text line: its cells (TextCellLength: two bytes, one where a pair
// would split a double-byte character, the last may be one), each with
// its shadow (or kept for the text speed to draw); then it is kept for
// redraws and counted in AutoDelay.
void ShowTextLine(Engine& e, std::string_view line, int y, std::vector<std::string>& shown,
                  std::vector<uint32_t>& colours, bool reveal) {
  TextState& t = e.text;
  const MessageWindowState& w = e.window;
  // The explicit length 3 keeps the zero byte in the set; as a plain C string the set would end
  // before it.
  std::string_view text = line.substr(0, line.find_first_of(std::string_view("\r\n\0", 3)));
  Surface& window = e.platform.WindowSurface();
  int x = w.PageTextOrigin.x;
  ForEachTextCell(text, [&](std::string_view cell, size_t) {
    if (reveal) {
      // The bytes and both colours are copied: the line's string is gone when the tick draws the
      // cell, and a later colour line may have changed TextColor.
      RevealCell c{x,
                   y,
                   {cell[0], cell.size() > 1 ? cell[1] : '\0'},
                   static_cast<uint8_t>(cell.size()),
                   t.TextColor,
                   w.TextShadowColor};
      t.reveal.cells.push_back(c);
    } else {
      DrawShadowText(e, window, x, y, cell, t.TextColor, w.TextShadowColor);
    }
    // A cell of one byte moves x as far as one of two: with CharSize 16 and CharGap 2 the cells
    // start 18 pixels apart. The sum is made in 64 bits so that it cannot overflow before it is
    // narrowed.
    x = Wrapping(int64_t{x} + t.CharSize + w.CharGap);
  });
  // A sixth line is still drawn and goes to the history, but there is no row left to keep it for
  // redraws.
  if (t.PageLineCount < kPageLineCapacity) CopyField(t.PageLines[t.PageLineCount++], kPageLineSize, line);
  shown.emplace_back(text);
  colours.push_back(t.TextColor);
  // Counted on the whole `line`, not on the cut `text`: 30 bytes add 600.
  e.core.AutoDelay += static_cast<int32_t>(20 * line.size());
}

}  // namespace

std::string ReplaceNameMarker(std::string_view line, std::string_view hero_name) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    // Near the end compare takes the bytes that are left, so a shorter tail simply does not match
    // and is copied.
    if (line.compare(i, 6, kNameMarker) == 0) {
      out += hero_name;
      i += 6;
    } else {
      out += line[i++];
    }
  }
  // A name that makes the line longer than its buffer is cut there.
  if (out.size() > kLineLimit) out.resize(kLineLimit);
  return out;
}

bool ShowTextPage(Engine& e) {
  const ScriptState& s = e.script;
  TextState& t = e.text;
  // The page before is completed first, so that its cells and timer cannot mix with the ones
  // queued below.
  FinishTextReveal(e);
  // Must come before the origins are read below, or the page would be drawn at the old place.
  if (e.window.CustumPending) ApplyWindowLayout(e);
  bool reveal = RevealsPage(e);
  t.WindowShown = 1;
  DrawMessageWindow(e, e.platform.WindowSurface(), e.window.PageOrigin.x, e.window.PageOrigin.y, kScreenWidth,
                    kScreenHeight);
  bool marker = ApplyWaitMarker(e) >= 0;
  e.core.AutoDelay = 0;
  t.PageLineCount = 0;
  int y = e.window.PageTextOrigin.y;
  std::vector<std::string> shown;
  std::vector<uint32_t> colours;
  bool ended = true;
  // The first line is already in LineBuf, so the loop handles a line before it reads the next one.
  while (s.LineBuf[0] != '\r') {
    const char* line = s.LineBuf;
    // The colour line must be tested first, because "SetFontColor" also starts with "SetFont".
    if (StartsWith(line, kColourLine)) {
      t.TextColor = ColorFromRgb(ScanArgs(LineText(e), kColourFormat).Hex(0));
    } else if (StartsWith(line, kFontLine)) {
      DrawPendingCells(e);  // drawn in the font they were laid out for
      SetPageFont(e, ScanArgs(LineText(e), kFontFormat).Int(0));
    } else if (line[0] != '/') {
      // A line that starts with a slash is read past without taking a row.
      std::string text = ReplaceNameMarker(LineText(e), FieldText(t.HeroName));
      ShowTextLine(e, text, y, shown, colours, reveal);
      // CharSize is read again for each row, so a font line changes the step from there on: size
      // 24 with LineGap 4 moves y by 28.
      y = Wrapping(int64_t{y} + t.CharSize + e.window.LineGap);
    }
    if (!ReadScriptLine(e)) {
      ended = false;
      break;
    }
  }
  e.platform.Note("Page", {Lines("lines", shown), Int("AutoDelay", e.core.AutoDelay)});
  // A voice played since the page before is the page's own (as the history keeps it).
  SayPage(e, shown, e.sound.VoiceCount != e.history.voicesSeen);
  // Kept after SayPage has its answer, because voicesSeen must still be the count of the page
  // before when the two are compared.
  KeepHistoryPage(e, shown, colours);
  if (!ended) {
    e.platform.SendClose();
    return false;
  }
  // A page without queued cells, or one whose last font line had them all drawn, starts no timer.
  if (t.reveal.next < t.reveal.cells.size()) StartReveal(e);
  if (e.window.FrameMode == 0 && !marker) RestartStepTimer(e, e.core.AutoDelay);
  if (e.window.FrameMode == 1) t.TextFlg = 1;
  return true;
}

void ClearText(Engine& e) {
  const GraphicsState& g = e.graphics;
  if (!g.hbmpParts02.empty()) {
    int x = e.window.FrameOrigin.x, y = e.window.FrameOrigin.y;
    int w = WindowWidth(e), q = WindowHeight(e), h = g.hbmpParts01.height;
    // The saved picture starts at half the parts picture's height: with parts 400 high the window
    // is 100 high and its background is taken from row 200.
    Blit(BackBuffer(e), x, y, g.hbmpParts02, 0, h / 2, w, q);
    Blit(e.platform.WindowSurface(), x, y, g.hbmp, x, y, w, q);
  }
  e.text.TextFlg = 0;
  StopReveal(e);  // the page goes with what it had shown
  PageGoesSilent(e);
  DebugLog(e, texts::kLogClearText);
  if (StopPageVoice(e)) e.core.AutoDelay = 0;
}

void ShowWindowForMenu(Engine& e) {
  if (e.text.TextFlg != 0) return;
  DrawMessageWindow(e, e.platform.WindowSurface(), e.window.PageOrigin.x, e.window.PageOrigin.y, kScreenWidth,
                    kScreenHeight);
  e.text.TextFlg = 1;
}

void SetPageLine(Engine& e, int row, std::string_view text) {
  TextState& t = e.text;
  if (row < 0 || row >= kPageLineCapacity) return;
  CopyField(t.PageLines[row], kPageLineSize, text);
  // The count only grows: row 3 written to an empty page makes it 4, and rows 0 to 2 count with
  // what they held.
  if (t.PageLineCount < row + 1) t.PageLineCount = row + 1;
}

void ToggleWindowShown(Engine& e) {
  if (e.text.WindowShown) {
    ClearText(e);
  } else {
    // ClearText had set TextFlg to 0 and dropped the reveal queue, so a page hidden while it was
    // appearing does not go on cell by cell.
    e.text.TextFlg = 1;
    RedrawMessageWindow(e);
  }
  e.text.WindowShown = !e.text.WindowShown;
}

bool PageHiddenBySpace(const Engine& e) {
  // WindowShown is 0 before the first page too, so it does not prove a hidden page by itself.
  return e.text.WindowShown == 0 && e.core.ClickWaiting != 0 && e.history.standing;
}

void SetHeroName(Engine& e, std::string_view sjis) { CopyField(e.text.HeroName, sjis); }

void SetTextColor(Engine& e, uint32_t colorref) { e.text.TextColor = colorref; }

void ForgetTextPage(Engine& e) {
  e.text.TextFlg = 0;
  StopReveal(e);
}

bool TextRevealRunning(const Engine& e) { return e.text.reveal.timer != 0; }

bool TextRevealTick(Engine& e) {
  TextRevealState& r = e.text.reveal;
  // The tick that draws the last cell also stops the timer and returns true: with three cells that
  // is the third tick.
  if (r.next < r.cells.size()) DrawCell(e, r.cells[r.next++]);
  if (r.next < r.cells.size()) return false;
  StopReveal(e);
  return true;
}

void FinishTextReveal(Engine& e) {
  DrawPendingCells(e);
  StopReveal(e);
}

void KillTextRevealTimerAtShutdown(Engine& e) { StopReveal(e); }

void SetFontColor(Engine& e, const ScanResult& a) { e.text.TextColor = ColorFromRgb(a.Hex(0)); }

void DrawShadowTextOnBlack(Engine& e, Surface& surface, int x, int y, std::string_view text, uint32_t colorref,
                           uint32_t shadow_colorref) {
  size_t n = text.size();
  while (n > 1 && (text[n - 1] == ':' || text[n - 1] == '\r' || text[n - 1] == '\n')) --n;
  if (n == 0) return;
  // A byte is half a character cell wide.
  int64_t cell = e.text.CharSize > 0 ? e.text.CharSize : 16;
  // Ten bytes at size 16 give a box 81 wide and 17 high; the extra pixel is for the shadow. The
  // limits below keep the casts to int in range.
  int64_t w = static_cast<int64_t>(n) * (cell / 2) + 1, h = cell + 1;
  if (w > kScreenWidth + 1) w = kScreenWidth + 1;
  if (h > kScreenHeight + 1) h = kScreenHeight + 1;
  if (&surface != &BackBuffer(e)) FillRect(surface, x, y, static_cast<int>(w), static_cast<int>(h), 0);
  DrawShadowText(e, surface, x, y, text, colorref, shadow_colorref);
}

void ShowDebugFlags(Engine& e, Surface& surface) {
  if (e.core.DebugMode != 1) return;
  // One character a flag: 0 shows as "0" and 9 as "9", while 10 shows as ":", the next character
  // code.
  auto row = [](const int32_t* flags) {
    std::string s(kFlagCount, ' ');
    for (int i = 0; i < kFlagCount; ++i)
      s[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint8_t>(flags[i]) + 48);
    return s;
  };
  DrawShadowText(e, surface, 0, 240, row(e.flag.flags), 0xFFFFFF, 0x000000);
  DrawShadowText(e, surface, 0, 220, row(e.flag.flags2), 0xFFFFFF, 0x000000);
}

}  // namespace quillo
