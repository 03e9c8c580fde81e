#pragma once
// The animation records: the sprite animation, the lip-sync mouth, the eye
// blinks, and the two blocks a saved game keeps of them.

#include <cstdint>

namespace quillo {

constexpr int kSheetNameSize = 20;  // 15 characters, ".BMP" and the terminating zero
constexpr int kMaxCells = 30;

// The sprite animation (LA), cleared by every start command.
struct LARecord {
  char sheetName[kSheetNameSize] = {};  // the picture file, with ".BMP"
  int32_t posX = 0, posY = 0;           // the animation's top-left corner on the screen
  int32_t gridCols = 0, gridRows = 0;
  int32_t sx[kMaxCells] = {};  // each frame cell's top-left corner in the slot's picture, in frame order
  int32_t sy[kMaxCells] = {};
  int32_t cellWidth = 0, cellHeight = 0;
  int32_t drawMode = 0;  // 0 stopped, 1 plain frames, 2 masked frames (the last cell is the mask)
  int32_t frameCount = 0;
  int32_t curFrame = 0;  // the next frame to draw
};

// The lip-sync mouth, cleared by each lip-sync command: three cells side by
// side, cell 0 the resting mouth.
struct KutipakuRecord {
  int32_t mouthX = 0, mouthY = 0;
  int32_t mouthCellX[3] = {};
  int32_t mouthCellY[3] = {};
  int32_t mouthW = 0, mouthH = 0;
  int32_t mouthFrame = 0;  // the next cell to draw, 0-2
};

// An eye blink. Cells by blink step: 0 the first blink frame, 1 the second,
// 2 the resting eyes.
struct MepatiRecord {
  int32_t Timer = 0;  // the running blink timer's id (6 or 11), 0 when none
  int32_t blinkX = 0, blinkY = 0;
  int32_t blinkCellX[3] = {};
  int32_t blinkCellY[3] = {};
  int32_t blinkW = 0, blinkH = 0;
  int32_t blinkStep = 0;  // the next cell to draw
  int32_t blinkRunning = 0;
  int32_t blinkSlot = 0;
  int32_t blinkType = 0;  // 0-2 cells side by side, 3-4 one below the other; 1, 2, 4 masked
  int32_t maskX = 0, maskY = 0;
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
  LARecord LA;
  int32_t AnimSlot = 0;  // the picture slot of the sheet, 0-9
  int32_t LA_Timer = 0;
  int32_t LoopActive = 0;  // 1 while the animation is a LoopAnime
  KutipakuRecord Kutipaku;
  int32_t KutiSlot = 0;  // the picture slot of the mouth strip, 0-9
  int32_t KutipakuTimer = 0;
  int32_t OshaberiTimer = 0;
  int32_t LipSyncOn = 0;  // 1 while the mouth moves
  MepatiRecord Mepati[2] = {};
  int32_t MepatiTop = -1;  // the newest blink record; -1 when none started
  int32_t BlinkEye = 0;    // the blink record whose timer ticked last
  ResumeBlock ResumeRecords;
  LoopRecord Loop;
};

}  // namespace quillo
