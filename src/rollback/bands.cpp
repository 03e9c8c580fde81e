/*
 * Splits a picture into full-width bands of rows and stores equal bands once. Share first tries
 * the band at the same index of the two hinted pictures, which costs no hashing, then looks among
 * the known bands by hash, and encodes a new one only when both fail. The store keeps weak
 * pointers, so a band lives only while some holder keeps it. Unshare writes the bands back top to
 * bottom, so their order is the picture's layout.
 */
#include "rollback/bands.h"

#include <algorithm>
#include <cstring>

namespace quillo {
namespace {

bool Equal(const BandData& b, const uint32_t* pixels, size_t n) {
  if (b.pixels != n) return false;
  if (!b.runs) return std::memcmp(b.data.data(), pixels, n * sizeof(uint32_t)) == 0;
  size_t at = 0;
  for (size_t i = 0; i + 1 < b.data.size(); i += 2) {
    uint32_t count = b.data[i], pixel = b.data[i + 1];
    for (uint32_t k = 0; k < count; ++k) {
      if (pixels[at++] != pixel) return false;
    }
  }
  return at == n;
}

// Index i means the same rows only when both sizes match, so a resized picture is never compared.
bool Same(const SharedSurface* other, const Surface& s, size_t i, const uint32_t* pixels, size_t n) {
  return other && other->width == s.width && other->height == s.height && i < other->bands.size() && other->bands[i] &&
         Equal(*other->bands[i], pixels, n);
}

// Collisions do no harm: Find compares the pixels before it reuses a band.
uint64_t Hash(const uint32_t* pixels, size_t n) {
  uint64_t h = 0x9E3779B97F4A7C15u ^ n;
  for (size_t i = 0; i < n; ++i) h = (h ^ pixels[i]) * 0x100000001B3u;
  return h;
}

Band Make(const uint32_t* pixels, size_t n) {
  auto b = std::make_shared<BandData>();
  b->pixels = n;
  std::vector<uint32_t> runs;
  // Gives up once the pairs fill n / 2 words: for 5120 pixels, 1279 runs (2558 words) are coded,
  // 1280 are not.
  for (size_t i = 0; i < n && runs.size() < n / 2;) {
    size_t j = i + 1;
    while (j < n && pixels[j] == pixels[i]) ++j;
    runs.push_back(static_cast<uint32_t>(j - i));
    runs.push_back(pixels[i]);
    i = j;
  }
  // An abandoned scan fails this test too, so incomplete runs are never stored.
  if (runs.size() < n / 2) {
    b->runs = true;
    b->data = std::move(runs);
  } else {
    b->data.assign(pixels, pixels + n);
  }
  b->data.shrink_to_fit();
  return b;
}

}  // namespace

Band BandStore::Find(const uint32_t* pixels, size_t n, uint64_t hash) {
  auto [first, last] = known_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    // An expired entry locks to null and is passed over.
    if (Band b = it->second.lock(); b && Equal(*b, pixels, n)) return b;
  }
  return nullptr;
}

SharedSurface BandStore::Share(const Surface& s, const SharedSurface* previous, const SharedSurface* beside) {
  SharedSurface out;
  out.width = s.width;
  out.height = s.height;
  if (s.empty()) return out;
  for (int top = 0; top < s.height; top += kBandRows) {
    size_t i = out.bands.size();
    // The last band may be shorter: 20 rows give 8, 8 and 4.
    size_t n = static_cast<size_t>(std::min(kBandRows, s.height - top)) * static_cast<size_t>(s.width);
    const uint32_t* pixels = s.row(top);
    if (Same(previous, s, i, pixels, n)) {
      out.bands.push_back(previous->bands[i]);
    } else if (Same(beside, s, i, pixels, n)) {
      out.bands.push_back(beside->bands[i]);
    } else {
      uint64_t hash = Hash(pixels, n);
      Band b = Find(pixels, n, hash);
      if (!b) {
        b = Make(pixels, n);
        known_.emplace(hash, b);
      }
      out.bands.push_back(std::move(b));
    }
  }
  if (known_.size() >= purge_at_) {
    std::erase_if(known_, [](const auto& entry) { return entry.second.expired(); });
    // With 3000 survivors the next sweep waits for 6000 entries.
    purge_at_ = std::max<size_t>(4096, known_.size() * 2);
  }
  return out;
}

Surface BandStore::Unshare(const SharedSurface& s) {
  Surface out;
  out.width = s.width;
  out.height = s.height;
  out.pixels.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
  uint32_t* to = out.pixels.data();
  uint32_t* end = to + out.pixels.size();
  for (const Band& b : s.bands) {
    size_t n = std::min<size_t>(b->pixels, static_cast<size_t>(end - to));
    if (!b->runs) {
      std::memcpy(to, b->data.data(), n * sizeof(uint32_t));
      to += n;
      continue;
    }
    for (size_t i = 0; i + 1 < b->data.size() && to < end; i += 2) {
      size_t count = std::min<size_t>(b->data[i], static_cast<size_t>(end - to));
      std::fill_n(to, count, b->data[i + 1]);
      to += count;
    }
  }
  return out;
}

size_t BandStore::Bytes(const SharedSurface& s, std::unordered_map<const void*, bool>& seen) {
  size_t bytes = s.bands.size() * sizeof(Band);
  for (const Band& b : s.bands) {
    // Passing the same map across calls counts a shared band once.
    if (seen.emplace(b.get(), true).second) bytes += sizeof(BandData) + b->data.capacity() * sizeof(uint32_t);
  }
  return bytes;
}

}  // namespace quillo
