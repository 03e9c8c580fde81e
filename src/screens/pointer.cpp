/*
 * Draws the animated pointer and the click indicator straight onto the window surface and erases
 * each by copying its 32x32 area back from e.graphics.hbmp. Their state sits in e.cursor: moves
 * and timer ticks of the pointer both go through DrawAtPointer, which records where the image was
 * put so that the next draw, or hiding it, can erase it there. Images are made on first use and
 * then kept in e.cursor.icons.
 */
#include "screens/pointer.h"

#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "graphics/surface_ops.h"
#include "graphics/x256.h"
#include "resources/pointer_icons.h"

namespace quillo {
namespace {

constexpr uint32_t kPointerPeriod = 150;    // timer 10
constexpr uint32_t kIndicatorPeriod = 150;  // timer 2
constexpr int kIconSize = 32;
// The indicator stands at the message window's lower right.
constexpr int kIndicatorDX = 408, kIndicatorDY = 80;

void PutBack(Engine& e, int x, int y) {
  Blit(e.platform.WindowSurface(), x, y, e.graphics.hbmp, x, y, kIconSize, kIconSize);
}

// A game's own picture for an image: 32x32 drawn whole, or 64x32 and wider
// with its mask in the right half (black where the image covers), as the
// sprites' masks are made.
bool ReadIconFile(Engine& e, const char* name, Icon& icon) {
  std::string path = std::string("cursor\\") + name + ".BMP";
  std::vector<uint8_t> file;
  if (!e.platform.ReadFile(path, "rb", file)) return false;
  X256Loaded d = LoadX256(file.data(), file.size());
  const Surface& s = d.surface;
  // On false the icon is left for PointerIcon to fill with the built-in image.
  if (d.status == X256Status::HeaderRejected || s.width < kIconSize || s.height < kIconSize) {
    Refused(e, "PointerIcon", path + " is no picture of at least 32x32; the built-in image stays");
    return false;
  }
  // A width of 32 to 63 counts as unmasked, and only its left 32 columns are used.
  bool masked = s.width >= 2 * kIconSize;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      // In a masked picture, pixel (5, 2) takes its colour from column 5 and its mask from column
      // 37 of row 2.
      bool covers = !masked || (s.pixels[static_cast<size_t>(y) * s.width + x + kIconSize] & 0xFFFFFF) == 0;
      icon.pixels[y * kIconSize + x] =
          covers ? 0xFF000000u | (s.pixels[static_cast<size_t>(y) * s.width + x] & 0xFFFFFF) : 0;
    }
  }
  return true;
}

// Added in 64 bits, so the sum cannot overflow an int before Wrapping narrows it.
int IndicatorX(const Engine& e) { return Wrapping(int64_t{e.window.FrameOrigin.x} + kIndicatorDX); }
int IndicatorY(const Engine& e) { return Wrapping(int64_t{e.window.FrameOrigin.y} + kIndicatorDY); }

// Draw pointer: the old image's area put back, the frame drawn at the
// pointer position, which becomes the drawn position.
void DrawAtPointer(Engine& e) {
  CursorState& c = e.cursor;
  // Erasing comes first: after a short move the two areas overlap, and putting back later would
  // wipe part of the new image.
  PutBack(e, c.drawnX, c.drawnY);
  e.platform.DrawIcon(PointerIcon(e, c.CursorKind, c.pointerFrame), c.pointerX, c.pointerY);
  c.drawnX = c.pointerX;
  c.drawnY = c.pointerY;
}

}  // namespace

const Icon& PointerIcon(Engine& e, int kind, int frame) {
  CursorState& c = e.cursor;
  if (c.icons.empty()) c.icons.resize(kPointerImageCount);
  const char* name = PointerFrameName(kind, frame);
  int index = name ? PointerImageIndex(name) : -1;
  if (index < 0) {
    static const Icon kNone{};
    return kNone;
  }
  StoredIcon& stored = c.icons[static_cast<size_t>(index)];
  if (!stored.ready) {
    if (!ReadIconFile(e, name, stored.icon)) stored.icon = BuiltInPointerIcon(name);
    // Set whichever source filled the icon, so a missing or refused file is tried once and not at
    // every frame.
    stored.ready = true;
  }
  return stored.icon;
}

void SetPointerShown(Engine& e, bool shown) {
  CursorState& c = e.cursor;
  if (shown == (c.CursorShown != 0)) return;
  if (shown) {
    // The drawn pointer takes the system pointer's place where it stands.
    Point p = e.platform.PointerPos();
    // Nothing is drawn here; the image appears with the next timer step or move.
    c.pointerX = p.x;
    c.pointerY = p.y;
    c.CursorShown = 1;
    e.platform.ShowSystemPointer(false);
  } else {
    RestorePointerArea(e);
    c.CursorShown = 0;
    e.platform.ShowSystemPointer(true);
  }
}

void SetPointerKind(Engine& e, int kind) {
  if (kind >= 0 && kind < kPointerKinds) e.cursor.CursorKind = kind;
}

void MoveProgramPointer(Engine& e, int x, int y) {
  CursorState& c = e.cursor;
  c.pointerX = x;
  c.pointerY = y;
  // A move to where the image already stands draws nothing.
  if (c.pointerX != c.drawnX || c.pointerY != c.drawnY) DrawAtPointer(e);
}

void RedrawProgramPointer(Engine& e) {
  CursorState& c = e.cursor;
  Point p = e.platform.PointerPos();
  c.pointerX = p.x;
  c.pointerY = p.y;
  // Draws even when the position has not changed, unlike MoveProgramPointer.
  DrawAtPointer(e);
}

void PointerTimerStep(Engine& e) {
  CursorState& c = e.cursor;
  // While hidden, the timer may go on ticking, but the frame stands still.
  if (!c.CursorShown) return;
  DrawAtPointer(e);
  c.pointerFrame = (c.pointerFrame + 1) % kPointerFrames;
}

void RestorePointerArea(Engine& e) { PutBack(e, e.cursor.drawnX, e.cursor.drawnY); }

void StartPointerAnimation(Engine& e) {
  bool ok = e.platform.SetTimer(timer::kPointer, kPointerPeriod);
  e.cursor.MouseTimer = ok ? static_cast<int32_t>(timer::kPointer) : 0;
}

void StopPointerAnimation(Engine& e) {
  if (e.cursor.MouseTimer != 0) e.platform.KillTimer(timer::kPointer);
  e.cursor.MouseTimer = 0;
}

void StartClickIndicator(Engine& e) {
  CursorState& c = e.cursor;
  c.ClickKind = kPointerKindClick;
  c.ClickFrame = 0;
  bool ok = e.platform.SetTimer(timer::kClickIndicator, kIndicatorPeriod);
  // Zero means that no timer runs, so a failed start leaves nothing to kill. The first image comes
  // with the first tick, not here.
  c.ClickTimer = ok ? static_cast<int32_t>(timer::kClickIndicator) : 0;
}

void StopClickIndicator(Engine& e) {
  CursorState& c = e.cursor;
  if (c.ClickTimer != 0) e.platform.KillTimer(timer::kClickIndicator);
  c.ClickTimer = 0;
  EraseClickIndicator(e);
  c.ClickFrame = 0;
}

void ClickIndicatorStep(Engine& e) {
  CursorState& c = e.cursor;
  int x = IndicatorX(e), y = IndicatorY(e);
  // Put back at each tick, so the last image also goes once ClickWaiting is 0.
  PutBack(e, x, y);
  // Frames 0, 1, 2 and a rest on 0: four ticks a round.
  if (e.core.ClickWaiting) e.platform.DrawIcon(PointerIcon(e, c.ClickKind, c.ClickFrame < 3 ? c.ClickFrame : 0), x, y);
  c.ClickFrame = (c.ClickFrame + 1) % 4;
}

// The place is worked out from the current FrameOrigin, so this erases the image only if the frame
// has not moved since it was drawn.
void EraseClickIndicator(Engine& e) { PutBack(e, IndicatorX(e), IndicatorY(e)); }

void KillPointerTimersAtShutdown(Engine& e) {
  // Only the timers end here; unlike StopClickIndicator, nothing is drawn to the window.
  StopPointerAnimation(e);
  if (e.cursor.ClickTimer != 0) e.platform.KillTimer(timer::kClickIndicator);
  e.cursor.ClickTimer = 0;
}

void RestoreCursorRecords(Engine& e, const CursorState& then) {
  // Taken out before the assignment, which would otherwise replace the loaded images with the
  // record's own.
  std::vector<StoredIcon> icons = std::move(e.cursor.icons);
  e.cursor = then;
  e.cursor.icons = std::move(icons);
}

}  // namespace quillo
