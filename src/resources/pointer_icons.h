#pragma once
// The pointer images: thirteen kinds of three frames each, named as the kind
// table names them, and the built-in picture of each name, drawn by code at
// 32x32. The pointers (the arrow, the hand, the pencil, the list menu's
// marker) point at pixel (15, 8) of their image: the spot where a menu looks
// for the entry under the mouse.

#include <string_view>

#include "platform/platform.h"

namespace quillo {

// Distinct image names of the kind table (some kinds show one image thrice).
constexpr int kPointerImageCount = 29;

// The name of the image a kind shows as its frame 0-2, in the order the
// frames run ("FACE_3", "FACE_2", "FACE_1" for kind 4); null outside 0-12 / 0-2.
const char* PointerFrameName(int kind, int frame);

// The image's place in the order of names (0 to kPointerImageCount - 1), -1
// for a name the table does not hold.
int PointerImageIndex(std::string_view name);
// The name at that place; null outside it.
const char* PointerImageName(int index);

// The built-in picture of an image name; fully transparent for an unknown name.
Icon BuiltInPointerIcon(std::string_view name);

}  // namespace quillo
