#pragma once
// The five built-in message-window pictures 107-111, one per scenario, drawn
// by code. Each is four horizontal quarters: the window picture (black where
// the scene shows), its mask (black where the window covers, white where the
// scene shows), and two unused quarters.

#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace quillo {

constexpr int kFirstPartsPicture = 107;
constexpr int kPartsPictures = 5;

struct PartsPicture {
  Surface picture;                // W x H, XRGB
  std::vector<uint32_t> colours;  // its colour table (16 entries), XRGB
};

// Picture 107 + n for n 0-4; null for any other number.
const PartsPicture* BuiltInPartsPicture(int number);

}  // namespace quillo
