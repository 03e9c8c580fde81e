#pragma once
// The animation records: the sprite animation, the lip-sync mouth, the eye
// blinks, and the two blocks a saved game keeps of them.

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

// The resume records as the save file holds them: StartKutipaku,
// StartKutipaku2, StartMepati of blink record 0 and of record 1, StartAnime;
// then 60 bytes that stay zero (180 bytes).
struct ResumeBlock {
  ResumeRecord record[5] = {};
  uint8_t unused[60] = {};
};
static_assert(sizeof(ResumeBlock) == 180, "the resume records are 180 bytes in the save file");

constexpr int kLoopFrames = 10;
constexpr int kLoopNameSize = 256;

// The looping animation's record as the save file holds it (2568 bytes).
struct LoopRecord {
  uint16_t state = 0;  // 0 once KillAnime stopped a LoopAnime; nothing else sets it
  char frameNames[kLoopFrames][kLoopNameSize] = {};
  uint16_t posX = 0;
  uint16_t posY = 0;
  uint16_t frameCount = 0;
};
static_assert(sizeof(LoopRecord) == 2568, "the loop record is 2568 bytes in the save file");

struct AnimState {
  int32_t LA_Timer = 0;
  int32_t LoopActive = 0;  // 1 while the animation is a LoopAnime
  int32_t KutipakuTimer = 0;
  int32_t OshaberiTimer = 0;
  int32_t LipSyncOn = 0;
  MepatiRecord Mepati[2] = {};
  ResumeBlock ResumeRecords;
  LoopRecord Loop;
};

}  // namespace quillo
