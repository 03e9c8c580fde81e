#pragma once
// The picture commands: load pictures into slots, put them into the back
// buffer, compose masked sprites, clear, fill and write.

#include <vector>

#include "core/engine.h"
#include "reader/scan.h"

namespace quillo {

// The blit record line "    %1d,%3d,%3d,%3d,%3d,%3d,%3d": a slot, the
// destination and the inclusive source corners.
struct BlitRecord {
  int32_t slot = 0;
  int32_t destX = 0, destY = 0;
  int32_t srcLeft = 0, srcTop = 0, srcRight = 0, srcBottom = 0;
  int32_t width() const { return static_cast<int32_t>(int64_t{srcRight} - srcLeft + 1); }
  int32_t height() const { return static_cast<int32_t>(int64_t{srcBottom} - srcTop + 1); }
};

constexpr char kBlitRecordFormat[] = "    %1d,%3d,%3d,%3d,%3d,%3d,%3d";

// The seven numbers of a scanned record (numbers not given are 0).
BlitRecord RecordFrom(const ScanResult& a, int first = 0);
// Reads the next script line as a blit record.
BlitRecord ReadBlitRecord(Engine& e);

void LoadBMP(Engine& e, const ScanResult& a);     // "LoadBMP( %s , %d , %d )"
void LoadPutBMP(Engine& e, const ScanResult& a);  // "LoadPutBMP( %s , %d x 9 )"
void PutBMP(Engine& e, const ScanResult& a);      // "PutBMP(%1d,%3d,%3d,%3d,%3d,%3d,%3d)"
void MaskPut(Engine& e, const ScanResult& a);     // three records and a line never read
void MaskPut2(Engine& e, const ScanResult& a);    // two records and a line never read
void GCLS(Engine& e, const ScanResult& a);
void g_boxfill(Engine& e, const ScanResult& a);  // "g_boxfill( %d , %d , %d , %d , %lX )"
void g_str(Engine& e, const ScanResult& a);      // "g_str( %d , %d , %s , %lX , %lX )"

// A switch to another script (LoadPilot): the slot records name no picture.
void ForgetSlotPictures(Engine& e);
// A load: the slot records as the saved game holds them, byte for byte.
void RestoreSlotRecords(Engine& e, const SlotRecord (&records)[kScriptSlots]);

// Reading the pictures again: each script slot whose file now holds other
// pixels takes them, and where the slot was put on the screen it is put
// again there. Gives the slots reloaded; a file that is gone or cannot be
// read keeps the slot's picture as it was.
std::vector<int> ReloadSlotPictures(Engine& e);

}  // namespace quillo
