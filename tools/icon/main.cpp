// quillo_icon: the program's icon as PNG files for the desktop's icon theme.
//   quillo_icon DIR     writes DIR/NxN/apps/quillo.png at the usual sizes
// The icon is the one the window shows (src/resources/icon.cpp), drawn at
// each size by the same code.

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillo_icon DIR\n");
    return 2;
  }
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    std::string folder = std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<uint32_t> pixels = quillo::ProgramIconPixels(size);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in memory, little-endian
    std::string path = folder + "/quillo.png";
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
      std::fprintf(stderr, "quillo_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
