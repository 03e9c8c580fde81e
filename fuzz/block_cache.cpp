// Large blocks handed back to the next run of the same size. Every run of
// the script fuzzer builds an engine with its 640x480 pictures; under
// AddressSanitizer each such block is a fresh mapping whose pages fault in
// one by one, which took most of a short run's time. A block kept here is
// poisoned while it waits, so a use after its delete is still reported (as
// a use of poisoned memory), and it keeps the allocator's redzones, so
// overflows past its end are reported as before.

#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr size_t kSmallest = 128 * 1024;  // smaller blocks come from the allocator's own pools
constexpr size_t kPerSize = 16;
constexpr size_t kMostBytes = 128u << 20;

struct Cache {
  std::mutex mutex;
  std::map<size_t, std::vector<void*>> free;
  size_t bytes = 0;
};

Cache& TheCache() {
  static Cache* cache = new Cache;  // never destroyed: blocks are freed after main
  return *cache;
}

void* Take(size_t size) {
  if (size >= kSmallest) {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.free.find(size);
    if (it != c.free.end() && !it->second.empty()) {
      void* p = it->second.back();
      it->second.pop_back();
      c.bytes -= size;
      ASAN_UNPOISON_MEMORY_REGION(p, size);
      return p;
    }
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  return p;
}

void Give(void* p) {
  if (!p) return;
  size_t size = __sanitizer_get_allocated_size(p);
  if (size >= kSmallest) {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.mutex);
    std::vector<void*>& list = c.free[size];
    if (list.size() < kPerSize && c.bytes + size <= kMostBytes) {
      ASAN_POISON_MEMORY_REGION(p, size);
      list.push_back(p);
      c.bytes += size;
      return;
    }
  }
  std::free(p);
}

}  // namespace

void* operator new(size_t size) { return Take(size); }
void* operator new[](size_t size) { return Take(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Take(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return Take(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
