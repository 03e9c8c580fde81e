#pragma once
// The message window's and the text display's records.

#include <cstddef>
#include <cstdint>

namespace quillo {

constexpr int kPageLineCapacity = 5;
constexpr size_t kPageLineSize = 80;

struct MessageWindowState {
  int32_t FrameMode = 0;
  uint32_t TextShadowColor = 0x0000FF;
  int32_t CustumPending = 0;
};

struct TextState {
  int32_t TextFlg = 0;
  int32_t AutoDelay = 0;
  int32_t WindowShown = 0;
  uint32_t TextColor = 0xFFFFFF;
  int32_t CharSize = 16;
  int32_t GameFont = 0;  // the platform's font handle; 0 when none
  char PageLines[kPageLineCapacity][kPageLineSize] = {};
  int32_t PageLineCount = 0;
};

}  // namespace quillo
