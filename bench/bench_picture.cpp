// Loading a 640x480 picture from memory to XRGB: the raw and the packed
// X256 decoder, beside a plain copy of the 1.2 MB result, a plain loop
// looking each 8-bit pixel up in a 256-entry table of XRGB, and SDL2's own
// loader reading the same picture as an 8-bit BMP and converting it. The
// ratios are printed after the table.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "graphics/x256.h"

namespace {

using namespace quillo;

constexpr int kW = 640, kH = 480;

// A scene-like picture: horizontal bands with runs, and some noise.
std::vector<uint8_t> Pixels() {
  std::vector<uint8_t> p(kW * kH);
  uint32_t seed = 1;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      seed = seed * 214013u + 2531011u;
      bool noisy = (y / 40) % 3 == 2;
      p[static_cast<size_t>(y * kW + x)] = static_cast<uint8_t>(noisy ? (seed >> 16) & 0xFF : (y / 8 + x / 64) & 0xFF);
    }
  }
  return p;
}

std::vector<uint8_t> Palette() {
  std::vector<uint8_t> pal(768);
  for (int i = 0; i < 256; ++i)
    pal[3 * i] = static_cast<uint8_t>(i), pal[3 * i + 1] = static_cast<uint8_t>(255 - i),
            pal[3 * i + 2] = static_cast<uint8_t>(i / 2);
  return pal;
}

// The same picture as an 8-bit BMP file.
std::vector<uint8_t> Bmp8() {
  std::vector<uint8_t> pixels = Pixels(), pal = Palette();
  std::vector<uint8_t> b(54 + 1024 + kW * kH, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  b[0] = 'B', b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54 + 1024);
  put32(14, 40);
  put32(18, kW);
  put32(22, kH);
  put16(26, 1);
  put16(28, 8);
  put32(46, 256);
  for (int i = 0; i < 256; ++i)
    b[54 + 4 * i] = pal[3 * i + 2], b[55 + 4 * i] = pal[3 * i + 1], b[56 + 4 * i] = pal[3 * i];
  for (int y = 0; y < kH; ++y)
    std::memcpy(&b[54 + 1024 + static_cast<size_t>(y) * kW], &pixels[static_cast<size_t>(kH - 1 - y) * kW], kW);
  return b;
}

void Decode(benchmark::State& state, bool packed) {
  std::vector<uint8_t> file = EncodeX256(kW, kH, Palette(), Pixels(), packed);
  for (auto _ : state) {
    X256Loaded d = LoadX256(file.data(), file.size());
    benchmark::DoNotOptimize(d.surface.pixels.data());
  }
  state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_X256Raw(benchmark::State& state) { Decode(state, false); }
void BM_X256Packed(benchmark::State& state) { Decode(state, true); }

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> from(kW * kH, 0x123456), to(kW * kH);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

// One table lookup per pixel, into a buffer that is there already.
void BM_Lookup(benchmark::State& state) {
  std::vector<uint8_t> pixels = Pixels(), pal = Palette();
  std::vector<uint32_t> table(256);
  for (size_t i = 0; i < 256; ++i)
    table[i] = (uint32_t{pal[3 * i]} << 16) | (uint32_t{pal[3 * i + 1]} << 8) | pal[3 * i + 2];
  std::vector<uint32_t> to(pixels.size());
  for (auto _ : state) {
    const uint8_t* __restrict from = pixels.data();
    const uint32_t* __restrict colours = table.data();
    uint32_t* __restrict out = to.data();
    for (size_t i = 0, n = pixels.size(); i < n; ++i) out[i] = colours[from[i]];
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

void BM_SdlBmp8(benchmark::State& state) {
  std::vector<uint8_t> bmp = Bmp8();
  for (auto _ : state) {
    SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size())), 1);
    SDL_Surface* x = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    benchmark::DoNotOptimize(x->pixels);
    SDL_FreeSurface(x);
    SDL_FreeSurface(s);
  }
}

BENCHMARK(BM_X256Raw);
BENCHMARK(BM_X256Packed);
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Lookup);
BENCHMARK(BM_SdlBmp8);

// Keeps each benchmark's time per iteration for the ratios.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  auto& t = collector.times;
  if (t.count("BM_Memcpy") && t.count("BM_Lookup") && t.count("BM_X256Raw") && t.count("BM_X256Packed") &&
      t.count("BM_SdlBmp8")) {
    std::cout << "\nratios (time of one 640x480 load):\n"
              << "  raw X256 / plain lookup loop:    " << t["BM_X256Raw"] / t["BM_Lookup"] << "\n"
              << "  packed X256 / plain lookup loop: " << t["BM_X256Packed"] / t["BM_Lookup"] << "\n"
              << "  raw X256 / SDL2 8-bit BMP:       " << t["BM_X256Raw"] / t["BM_SdlBmp8"] << "\n"
              << "  packed X256 / SDL2 8-bit BMP:    " << t["BM_X256Packed"] / t["BM_SdlBmp8"] << "\n"
              << "  plain lookup loop / memcpy:      " << t["BM_Lookup"] / t["BM_Memcpy"] << "\n";
  }
  benchmark::Shutdown();
  return 0;
}
