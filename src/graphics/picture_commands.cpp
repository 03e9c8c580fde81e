/*
 * Carries out the script's picture commands, loading files into slots and composing them in the
 * back buffer. Most numbers come from the command's own scanned line, but the mask commands read
 * the script lines that follow as blit records. LoadBMP, LoadPutBMP and PutBMP also note the file
 * or its place in the slot's record, which ReloadSlotPictures uses to read the file again and
 * redraw it.
 */
#include "graphics/picture_commands.h"

#include <string>

#include "core/bytes.h"
#include "core/diagnostics.h"
#include "graphics/draw.h"
#include "graphics/picture_load.h"
#include "graphics/surface_ops.h"
#include "graphics/x256.h"
#include "reader/script_file.h"

namespace quillo {
namespace {

// Slot 10 is a valid picture slot but has no slot record, so indexing the records with it would
// run past the array.
bool ScriptSlotOk(Engine& e, const char* what, int32_t slot) {
  if (slot >= 0 && slot < kScriptSlots) return true;
  Refused(e, what, "slot " + std::to_string(slot) + " outside 0-9");
  return false;
}

std::string BmpName(std::string_view word) { return std::string(word) + ".BMP"; }

// Copies a record's rectangle from its slot into the back buffer.
void Compose(Engine& e, const BlitRecord& r, BlitOp op) {
  // A refused record is left out alone; the command's other records are still composed.
  if (!ScriptSlotOk(e, "blit record", r.slot)) return;
  Blit(e.graphics.hbmp, r.destX, r.destY, e.graphics.hbmpBak[r.slot], r.srcLeft, r.srcTop, r.width(), r.height(), op);
}

// Copies a rectangle of the back buffer straight to the window.
void ShowDirect(Engine& e, int x, int y, int w, int h) {
  Blit(e.platform.WindowSurface(), x, y, e.graphics.hbmp, x, y, w, h);
}

}  // namespace

BlitRecord RecordFrom(const ScanResult& a, int first) {
  return BlitRecord{a.Int(first),     a.Int(first + 1), a.Int(first + 2), a.Int(first + 3),
                    a.Int(first + 4), a.Int(first + 5), a.Int(first + 6)};
}

BlitRecord ReadBlitRecord(Engine& e) {
  // Without a line the record is all zeros, which still names slot 0 and, the corners being
  // inclusive, a rectangle of one pixel.
  if (!ReadScriptLine(e)) return BlitRecord{};
  return RecordFrom(ScanArgs(LineText(e), kBlitRecordFormat));
}

void LoadBMP(Engine& e, const ScanResult& a) {
  int32_t slot = a.Int(1);
  if (!ScriptSlotOk(e, "LoadBMP", slot)) return;
  std::string name = BmpName(a.Word(0));
  LoadPictureFile(e, slot, name, a.Int(2));
  SlotRecord& rec = e.graphics.slots[slot];
  // The name is kept even when the load failed and left the slot empty; ReloadSlotPictures passes
  // over an empty slot.
  CopyField(rec.name, name);
  rec.paletteMode = a.Int(2);
}

void LoadPutBMP(Engine& e, const ScanResult& a) {
  int32_t destX = a.Int(1), destY = a.Int(2), width = a.Int(3), height = a.Int(4);
  int32_t srcX = a.Int(5), srcY = a.Int(6), slot = a.Int(7), clear_first = a.Int(8), palette_mode = a.Int(9);
  if (!ScriptSlotOk(e, "LoadPutBMP", slot)) return;
  std::string name = BmpName(a.Word(0));
  // Clearing has to come before the copy, or it would wipe the new picture.
  if (clear_first == 1) ClearScreen(e);
  LoadPictureFile(e, slot, name, palette_mode);
  // Here width and height are sizes, not corners.
  Blit(e.graphics.hbmp, destX, destY, e.graphics.hbmpBak[slot], srcX, srcY, width, height);
  InvalidateRect(e, destX, destY, width, height);
  e.graphics.PictureChanged = 1;
  SlotRecord& rec = e.graphics.slots[slot];
  CopyField(rec.name, name);
  rec.destX = static_cast<int16_t>(destX);
  rec.destY = static_cast<int16_t>(destY);
  rec.width = static_cast<int16_t>(width);
  rec.height = static_cast<int16_t>(height);
  rec.srcX = static_cast<int16_t>(srcX);
  rec.srcY = static_cast<int16_t>(srcY);
  rec.paletteMode = palette_mode;
  rec.placed = 1;
}

void PutBMP(Engine& e, const ScanResult& a) {
  BlitRecord r = RecordFrom(a);
  if (!ScriptSlotOk(e, "PutBMP", r.slot)) return;
  PutPicture(e, r.slot, r.destX, r.destY, r.srcLeft, r.srcTop, r.srcRight, r.srcBottom);
  e.graphics.PictureChanged = 1;
  // The name and palette mode stay as the load left them; only the place changes.
  SlotRecord& rec = e.graphics.slots[r.slot];
  rec.destX = static_cast<int16_t>(r.destX);
  rec.destY = static_cast<int16_t>(r.destY);
  rec.srcX = static_cast<int16_t>(r.srcLeft);
  rec.srcY = static_cast<int16_t>(r.srcTop);
  rec.width = static_cast<int16_t>(r.width());
  rec.height = static_cast<int16_t>(r.height());
  rec.placed = 1;
}

void MaskPut(Engine& e, const ScanResult&) {
  // The declarators are initialised from left to right, so the script's lines are taken as base,
  // mask and sprite.
  BlitRecord base = ReadBlitRecord(e), mask = ReadBlitRecord(e), sprite = ReadBlitRecord(e);
  ReadScriptLine(e);  // read, never interpreted
  Compose(e, base, BlitOp::Copy);
  // Where the mask is 0xFFFFFF the AND keeps the background, and where it is 0 it clears it for
  // the OR to fill with the sprite. In the reverse order the mask would cut into the sprite.
  Compose(e, mask, BlitOp::And);
  Compose(e, sprite, BlitOp::Or);
  // Only the scene area reaches the window; no repaint is asked for.
  ShowDirect(e, 0, 0, kScreenWidth, 400);
}

void MaskPut2(Engine& e, const ScanResult&) {
  BlitRecord mask = ReadBlitRecord(e), sprite = ReadBlitRecord(e);
  ReadScriptLine(e);
  Compose(e, mask, BlitOp::And);
  Compose(e, sprite, BlitOp::Or);
  // Only the sprite's rectangle is shown; what the mask changed outside it stays in the back
  // buffer until a repaint.
  ShowDirect(e, sprite.destX, sprite.destY, sprite.width(), sprite.height());
}

void GCLS(Engine& e, const ScanResult&) {
  ClearScreen(e);
  // Pictures and names stay, so ReloadSlotPictures can still refresh these slots but does not draw
  // them again.
  for (SlotRecord& rec : e.graphics.slots) rec.placed = 0;
}

void g_boxfill(Engine& e, const ScanResult& a) { FillBox(e, a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Hex(4)); }

void g_str(Engine& e, const ScanResult& a) {
  DrawShadowText(e, e.platform.WindowSurface(), a.Int(0), a.Int(1), a.Word(2), a.Hex(3), a.Hex(4));
}

void ForgetSlotPictures(Engine& e) {
  // The pictures themselves stay in their slots; without a name ReloadSlotPictures skips them.
  for (SlotRecord& slot : e.graphics.slots) slot.name[0] = '\0';
}

void RestoreSlotRecords(Engine& e, const SlotRecord (&records)[kScriptSlots]) {
  for (int i = 0; i < kScriptSlots; ++i) e.graphics.slots[i] = records[i];
}

std::vector<int> ReloadSlotPictures(Engine& e) {
  GraphicsState& g = e.graphics;
  std::vector<int> reloaded;
  for (int i = 0; i < kScriptSlots; ++i) {
    const SlotRecord& rec = g.slots[i];
    if (rec.name[0] == '\0' || g.hbmpBak[i].empty()) continue;
    std::vector<uint8_t> file;
    // The path follows the current mode and scenario, so the file is found only while these lead
    // to the folder it was loaded from.
    if (!e.platform.ReadFile(PicturePath(e, FieldText(rec.name)), "rb", file)) continue;
    X256Loaded d = LoadX256(file.data(), file.size());
    // A partly broken file is skipped as well, unlike in LoadPictureFile, so the good picture is
    // kept.
    if (d.status != X256Status::Ok) continue;
    Surface& slot = g.hbmpBak[i];
    if (d.surface.width == slot.width && d.surface.height == slot.height && d.surface.pixels == slot.pixels) continue;
    slot = std::move(d.surface);
    reloaded.push_back(i);
    if (!rec.placed) continue;
    Blit(g.hbmp, rec.destX, rec.destY, slot, rec.srcX, rec.srcY, rec.width, rec.height);
    InvalidateRect(e, rec.destX, rec.destY, rec.width, rec.height);
  }
  return reloaded;
}

}  // namespace quillo
