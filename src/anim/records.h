#pragma once
// The animation records: the sprite animation, the lip-sync mouth, the eye
// blinks, and the resume records a saved game keeps of them.

#include <cstdint>

namespace quillo {

struct MepatiRecord {
  int32_t Timer = 0;  // the running blink timer's id (6 or 11), 0 when none
};

// One resume record: nine values, two zero bytes, a marker (24 bytes).
struct ResumeRecord {
  uint16_t values[9] = {};
  uint16_t zero = 0;
  int32_t marker = 0;
};
static_assert(sizeof(ResumeRecord) == 24, "a resume record is 24 bytes in the save file");

struct AnimState {
  int32_t LA_Timer = 0;
  int32_t KutipakuTimer = 0;
  int32_t OshaberiTimer = 0;
  int32_t LipSyncOn = 0;
  MepatiRecord Mepati[2] = {};
  ResumeRecord ResumeRecords[5] = {};
};

}  // namespace quillo
