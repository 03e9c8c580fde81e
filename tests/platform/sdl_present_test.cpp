// How the window backend tells a rasteriser on the CPU from a GPU by the
// OpenGL renderer string (the window itself is tested under Xvfb).

#include <gtest/gtest.h>

#include "platform/sdl/sdl_platform.h"

namespace quillo {
namespace {

TEST(Presenting, ARasteriserOnTheCpuIsToldByItsRendererString) {
  struct Case {
    const char* gl_renderer;
    bool cpu;
  };
  const Case kCases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Google SwiftShader", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},  // LLVM alone is no sign
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(IsCpuRasteriser(c.gl_renderer), c.cpu) << c.gl_renderer;
}

}  // namespace
}  // namespace quillo
