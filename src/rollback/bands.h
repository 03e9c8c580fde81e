#pragma once
// Pictures kept for going back: cut into bands of rows, each band stored
// once however many snapshots and pictures hold it (found again by its
// bytes), and run-length coded where that makes it at most half as long.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/surface.h"

namespace quillo {

constexpr int kBandRows = 8;

// A band's pixels: as they are, or as pairs of (count, pixel).
struct BandData {
  bool runs = false;
  size_t pixels = 0;
  std::vector<uint32_t> data;
};
using Band = std::shared_ptr<const BandData>;

struct SharedSurface {
  int width = 0;
  int height = 0;
  std::vector<Band> bands;
};

class BandStore {
 public:
  // The picture as bands: each band that equals the one at the same place of
  // `previous` or `beside` (another picture of the same snapshot), or any
  // band stored before, is that band.
  SharedSurface Share(const Surface& s, const SharedSurface* previous, const SharedSurface* beside = nullptr);
  static Surface Unshare(const SharedSurface& s);
  // The bytes of the bands in `surfaces` not counted yet in `seen`.
  static size_t Bytes(const SharedSurface& s, std::unordered_map<const void*, bool>& seen);

 private:
  Band Find(const uint32_t* pixels, size_t n, uint64_t hash);
  std::unordered_multimap<uint64_t, std::weak_ptr<const BandData>> known_;
  size_t purge_at_ = 4096;
};

}  // namespace quillo
