#include "anim/sprite.h"

#include <string>

#include "anim/blink.h"
#include "anim/frame.h"
#include "anim/lipsync.h"
#include "core/bytes.h"
#include "core/diagnostics.h"
#include "graphics/draw.h"
#include "graphics/picture_load.h"
#include "reader/script_file.h"
#include "resources/texts.h"

namespace quillo {
namespace {

constexpr uint32_t kFramePeriod = 130;

void StartFrameTimer(Engine& e) { RestartAnimTimer(e, e.anim.LA_Timer, timer::kAnim, kFramePeriod); }

// A grid without cells, or one whose frames would never wrap, is refused
// before anything changes: a running animation goes on.
bool GridOk(Engine& e, const char* what, int32_t cols, int32_t rows, bool masked) {
  if (cols < 1 || rows < 1) {
    Refused(e, what, "a grid of " + std::to_string(cols) + " x " + std::to_string(rows) + " has no cells");
    return false;
  }
  if (masked && int64_t{cols} * rows < 2) {
    Refused(e, what, "a masked sheet needs a frame cell and its mask cell");
    return false;
  }
  return true;
}

// The cells row by row from (x0, y0); more than 30 show `too_many` and
// close the program, and only the first 30 are kept. False then.
bool FillCells(Engine& e, int x0, int y0, int32_t cols, int32_t rows, const char* too_many) {
  LARecord& la = e.anim.LA;
  int n = 0;
  for (int32_t j = 0; j < rows; ++j) {
    for (int32_t k = 0; k < cols; ++k) {
      if (n == kMaxCells) {
        ShowMessage(e, too_many, texts::kCaptionError, mb::kOk | mb::kIconStop);
        CloseAfterFatalMessage(e);
        return false;
      }
      la.sx[n] = Wrapping(int64_t{la.cellWidth} * k + x0);
      la.sy[n] = Wrapping(int64_t{la.cellHeight} * j + y0);
      ++n;
    }
  }
  la.frameCount = n;
  return true;
}

// A LoopAnime frame line: the name from its fifth character to the line
// end, cut at its first ".". Empty when the line holds none.
std::string FrameName(std::string_view line) {
  std::string_view name = line.size() > 4 ? line.substr(4) : std::string_view{};
  if (!name.empty() && name.back() == '\n') name.remove_suffix(1);
  if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
  return std::string(name.substr(0, name.find('.')));
}

}  // namespace

void LoadAnime(Engine& e, const ScanResult&) {
  // One entry for two commands, told apart by the tenth character; any other
  // tenth character reads nothing, and its empty grid is refused.
  char tenth = LineText(e).size() > 9 ? e.script.LineBuf[9] : '\0';
  bool masked = tenth == '2';
  const char* what = masked ? "LoadAnime2" : "LoadAnime";
  ScanResult a;
  if (tenth == '(') a = ScanArgs(LineText(e), kSheetFormat);
  if (masked) a = ScanArgs(LineText(e), kMaskedSheetFormat);
  std::string_view name = a.Word(0);
  if (name.size() > kSheetNameChars) {
    Refused(e, what, "a sheet name of " + std::to_string(name.size()) + " characters (at most 15)");
    return;
  }
  int32_t cols = a.Int(3), rows = a.Int(4);
  if (!GridOk(e, what, cols, rows, masked)) return;

  LARecord& la = e.anim.LA;
  la = LARecord{};
  la.drawMode = masked ? 2 : 1;
  la.posX = a.Int(1);
  la.posY = a.Int(2);
  la.gridCols = cols;
  la.gridRows = rows;
  CopyField(la.sheetName, std::string(name) + ".BMP");
  e.anim.AnimSlot = 0;
  LoadPictureFile(e, 0, FieldText(la.sheetName), 1);
  if (!e.platform.WindowAlive()) return;
  const Surface& sheet = e.graphics.hbmpBak[0];
  la.cellWidth = sheet.width / cols;
  la.cellHeight = sheet.height / rows;
  if (!FillCells(e, 0, 0, cols, rows, texts::kSheetCellsOver)) return;
  e.anim.LoopActive = 0;  // a sheet never takes its slot from the frame index
  StartFrameTimer(e);
}

void StartAnime(Engine& e, const ScanResult&) {
  ScanResult a = ScanArgs(LineText(e), "StartAnime(%1d,%3d,%3d,%3d,%3d,%3d,%3d,%2d,%2d)");
  int32_t slot = a.Int(0), x1 = a.Int(3), y1 = a.Int(4), x2 = a.Int(5), y2 = a.Int(6);
  int32_t cols = a.Int(7), rows = a.Int(8);
  if (slot < 0 || slot >= kScriptSlots) {
    Refused(e, "StartAnime", "slot " + std::to_string(slot) + " outside 0-9");
    return;
  }
  if (!GridOk(e, "StartAnime", cols, rows, false)) return;

  LARecord& la = e.anim.LA;
  la = LARecord{};
  la.posX = a.Int(1);
  la.posY = a.Int(2);
  la.gridCols = cols;
  la.gridRows = rows;
  e.anim.AnimSlot = slot;
  // The picture is already in the slot; the rectangle's corners are inclusive.
  la.cellWidth = (x2 - x1 + 1) / cols;
  la.cellHeight = (y2 - y1 + 1) / rows;
  if (!FillCells(e, x1, y1, cols, rows, texts::kGridCellsOver)) return;
  la.drawMode = 1;
  e.anim.LoopActive = 0;
  StartFrameTimer(e);
  SetResumeValues(e, resume::kAnime, {slot, la.posX, la.posY, x1, y1, x2, y2, cols, rows});
}

void LoopAnime(Engine& e, const ScanResult&) {
  ScanResult a = ScanArgs(LineText(e), "LoopAnime( %d , %d )");
  LARecord la;
  la.posX = a.Int(0);
  la.posY = a.Int(1);
  LoopRecord& loop = e.anim.Loop;
  int n = 0;
  while (n < kLoopFrames) {
    if (!ReadScriptLine(e)) {
      e.platform.SendClose();
      return;
    }
    if (e.script.LineBuf[0] == '}') break;
    std::string name = FrameName(LineText(e));
    if (name.empty()) {
      Refused(e, "LoopAnime", "a frame line without a name");
      continue;
    }
    name += ".BMP";
    LoadPictureFile(e, n, name, n == 0 ? 1 : 0);
    if (!e.platform.WindowAlive()) return;
    CopyField(loop.frameNames[n], name);
    la.sx[n] = la.sy[n] = 0;
    ++n;
  }
  // After ten frames the block's closing line is left to the dispatcher.
  if (n == 0) {
    Refused(e, "LoopAnime", "a block without frames");
    return;
  }
  loop.posX = static_cast<uint16_t>(la.posX);
  loop.posY = static_cast<uint16_t>(la.posY);
  loop.frameCount = static_cast<uint16_t>(n);
  la.cellWidth = e.graphics.hbmpBak[0].width;
  la.cellHeight = e.graphics.hbmpBak[0].height;
  la.frameCount = n;
  la.drawMode = 1;
  e.anim.LA = la;
  e.anim.LoopActive = 1;
  StartFrameTimer(e);
}

void KillAnime(Engine& e, const ScanResult&) {
  AnimState& a = e.anim;
  if (a.LA_Timer == 0) return;
  e.platform.KillTimer(static_cast<uint32_t>(a.LA_Timer));
  a.LA.curFrame = 0;
  DrawAnimFrame(e);  // the first frame stays on the screen
  a.LA.drawMode = 0;
  a.LA_Timer = 0;
  if (a.LoopActive == 1) {
    a.Loop.state = 0;
  } else {
    a.ResumeRecords.record[resume::kAnime].marker = resume::kEnded;
  }
  a.LoopActive = 0;
}

void DrawAnimFrame(Engine& e) {
  AnimState& a = e.anim;
  LARecord& la = a.LA;
  if (la.frameCount < 1 || la.frameCount > kMaxCells) return;
  if (la.curFrame < 0 || la.curFrame >= la.frameCount) la.curFrame = 0;
  if (a.LoopActive == 1) a.AnimSlot = la.curFrame;
  int f = la.curFrame;
  if (la.drawMode == 2) {
    int mask = la.frameCount - 1;
    DrawCell(e, a.AnimSlot, la.posX, la.posY, la.sx[mask], la.sy[mask], la.cellWidth, la.cellHeight, BlitOp::And);
    DrawCell(e, a.AnimSlot, la.posX, la.posY, la.sx[f], la.sy[f], la.cellWidth, la.cellHeight, BlitOp::Or);
  } else {
    DrawCell(e, a.AnimSlot, la.posX, la.posY, la.sx[f], la.sy[f], la.cellWidth, la.cellHeight, BlitOp::Copy);
  }
  ShowFrame(e, la.posX, la.posY, la.cellWidth, la.cellHeight);
  // A masked sheet never shows its last cell, the mask, as a frame.
  int32_t wrap = la.drawMode == 2 ? la.frameCount - 1 : la.frameCount;
  if (++la.curFrame >= wrap) la.curFrame = 0;
}

void StopAllAnimations(Engine& e) {
  AnimState& a = e.anim;
  if (a.LA_Timer != 0) {
    e.platform.KillTimer(static_cast<uint32_t>(a.LA_Timer));
    a.LA.curFrame = 0;
    a.LA.drawMode = 0;
    a.LA_Timer = 0;
    a.LoopActive = 0;
  }
  StopBlinkQuietly(e, 0);  // blink record 1 is left running
  StopLipSyncQuietly(e);

  // The scene again from the slot records, lower slots underneath.
  const GraphicsState& g = e.graphics;
  Surface& back = BackBuffer(e);
  bool cleared = false;
  for (int i = 0; i < kScriptSlots; ++i) {
    const SlotRecord& r = g.slots[i];
    if (r.name[0] != '\0') {
      int32_t palette_mode = e.core.ScenarioNo == 1 ? (i == 0 ? 1 : 0) : r.paletteMode;
      LoadPictureFile(e, i, FieldText(r.name), palette_mode);
      if (!e.platform.WindowAlive()) return;
    }
    if (r.placed != 0) {
      if (!cleared) FillRect(back, 0, 0, back.width, back.height, 0);
      cleared = true;
      Blit(back, r.destX, r.destY, g.hbmpBak[i], r.srcX, r.srcY, r.width, r.height);
    }
  }
}

}  // namespace quillo
