#include "resources/parts_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace quillo {
namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kDarkGrey = 0x606060, kGrey = 0xA0A0A0, kLight = 0xD8D8D8;

// The sixteen colours every parts picture carries (the first five are used).
std::vector<uint32_t> Table() {
  std::vector<uint32_t> t = {kBlack, kWhite, kDarkGrey, kGrey, kLight};
  while (t.size() < 16) t.push_back(kBlack);
  return t;
}

struct Look {
  int width, height;
  // The window picture's and the mask's pixel at (x, y) of the W x Q window.
  uint32_t (*picture)(int x, int y, int w, int q);
  uint32_t (*mask)(int x, int y, int w, int q);
};

bool Ring(int x, int y, int w, int q, int inset, int thickness) {
  int d = std::min({x - inset, y - inset, w - 1 - inset - x, q - 1 - inset - y});
  return d >= 0 && d < thickness;
}
bool Checker(int x, int y) { return ((x + y) & 1) == 0; }

// 107: a one-pixel white outline at the edges; the inside shows the scene.
uint32_t OutlinePicture(int x, int y, int w, int q) { return Ring(x, y, w, q, 0, 1) ? kWhite : kBlack; }
uint32_t OutlineMask(int x, int y, int w, int q) { return Ring(x, y, w, q, 0, 1) ? kBlack : kWhite; }

// 108: an opaque black panel.
uint32_t Black(int, int, int, int) { return kBlack; }

// 109: an outline one pixel inside the edges, a checkerboard within.
uint32_t InsetPicture(int x, int y, int w, int q) { return Ring(x, y, w, q, 1, 1) ? kWhite : kBlack; }
uint32_t InsetMask(int x, int y, int w, int q) {
  if (Ring(x, y, w, q, 0, 1)) return kWhite;
  if (Ring(x, y, w, q, 1, 1)) return kBlack;
  return Checker(x, y) ? kWhite : kBlack;
}

// 110: a rounded capsule with a grey rim and a mesh inside; outside it the scene.
double CapsuleDepth(int x, int y, int w, int q) {
  double r = q / 2.0, cy = q / 2.0 - 0.5;
  double cx = x + 0.5 < r ? r - 0.5 : (x + 0.5 > w - r ? w - r - 0.5 : x);
  return r - std::hypot(x - cx, y - cy);  // how far inside the edge
}
uint32_t CapsulePicture(int x, int y, int w, int q) {
  double d = CapsuleDepth(x, y, w, q);
  if (d < 0) return kBlack;
  if (d < 1.5) return kDarkGrey;
  if (d < 3.5) return kGrey;
  if (d < 4.5) return kLight;
  return kBlack;
}
uint32_t CapsuleMask(int x, int y, int w, int q) {
  double d = CapsuleDepth(x, y, w, q);
  if (d < 0) return kWhite;
  if (d < 4.5) return kBlack;
  return Checker(x, y) ? kWhite : kBlack;
}

// 111: a white frame six pixels wide; inside it one scene pixel in four.
uint32_t FramePicture(int x, int y, int w, int q) {
  if (Ring(x, y, w, q, 0, 1) || Ring(x, y, w, q, 5, 1)) return kGrey;
  return Ring(x, y, w, q, 0, 6) ? kWhite : kBlack;
}
uint32_t FrameMask(int x, int y, int w, int q) {
  if (Ring(x, y, w, q, 0, 6)) return kBlack;
  return (x % 2 == 0 && y % 2 == 0) ? kWhite : kBlack;
}

const Look kLooks[kPartsPictures] = {
    {448, 416, OutlinePicture, OutlineMask}, {560, 320, Black, Black},
    {544, 320, InsetPicture, InsetMask},     {512, 384, CapsulePicture, CapsuleMask},
    {579, 464, FramePicture, FrameMask},
};

PartsPicture Draw(const Look& look) {
  PartsPicture p{Surface(look.width, look.height), Table()};
  int q = look.height / 4;
  for (int y = 0; y < q; ++y) {
    for (int x = 0; x < look.width; ++x) {
      p.picture.row(y)[x] = look.picture(x, y, look.width, q);
      p.picture.row(q + y)[x] = look.mask(x, y, look.width, q);
    }
  }
  return p;
}

}  // namespace

const PartsPicture* BuiltInPartsPicture(int number) {
  int n = number - kFirstPartsPicture;
  if (n < 0 || n >= kPartsPictures) return nullptr;
  // Each picture is drawn when it is first asked for: a game shows one look
  // per scenario, and the others would only take memory.
  static std::array<PartsPicture, kPartsPictures> pictures;
  static std::array<std::once_flag, kPartsPictures> drawn;
  auto i = static_cast<size_t>(n);
  std::call_once(drawn[i], [i] { pictures[i] = Draw(kLooks[i]); });
  return &pictures[i];
}

}  // namespace quillo
