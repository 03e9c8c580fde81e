// x256: pictures in the engine's X256 format.
//   x256 encode IN.png OUT.bmp [--packed|--raw] [--colours N] [--background COLOUR]
//   x256 decode IN.bmp OUT.png
//   x256 info IN.bmp

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "convert.h"
#include "graphics/x256.h"
#include "platform/png.h"
#include "read_png.h"

namespace {

using namespace quillo;

// Binary mode keeps the bytes as they are. An empty file is a success with an empty `out`; ReadPng
// then refuses it as shorter than a signature.
bool ReadAll(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  out.assign(s.begin(), s.end());
  return true;
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // After a failed open the stream is already in its failed state and this writes nothing, so the
  // one test below covers that case too.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Status 2 stands for a wrong command line; a file that cannot be read, converted or written gives
// 1.
int Usage() {
  std::cerr << "usage: x256 encode IN.png OUT.bmp [--packed|--raw] [--colours N] [--background COLOUR]\n"
               "       x256 decode IN.bmp OUT.png\n"
               "       x256 info IN.bmp\n";
  return 2;
}

// The two paths come first and the options follow in any order. Of a repeated option the last one
// counts, and --packed and --raw replace each other in the same way. The options are parsed before
// a file is opened, so a mistake in them leaves the output untouched.
int Encode(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  x256tool::EncodeOptions options;
  uint32_t background = 0x000000;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--packed") {
      options.packing = x256tool::Packing::Packed;
    } else if (args[i] == "--raw") {
      options.packing = x256tool::Packing::Raw;
    } else if (args[i] == "--colours" && i + 1 < args.size()) {
      const std::string& n = args[++i];
      auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), options.colours);
      // from_chars stops at the first character that is no digit, so its end is compared as well:
      // "16x" yields 16 but stops before the x. A number too large for an int is reported in `ec`.
      if (ec != std::errc() || p != n.data() + n.size() || options.colours < 2 || options.colours > 256) {
        std::cerr << "x256: --colours " << n
                  << ": a picture needs 2 to 256 colours (one colour alone would be a blank picture)\n";
        return 2;
      }
    } else if (args[i] == "--background" && i + 1 < args.size()) {
      std::optional<uint32_t> colour = x256tool::ParseColour(args[++i]);
      if (!colour) {
        std::cerr << "x256: --background " << args[i] << ": a colour is written RRGGBB or #RRGGBB in hex\n";
        return 2;
      }
      background = *colour;
    } else {
      // An option that needs a value but is the last word also ends up here, since its test asks
      // for one more argument.
      return Usage();
    }
  }
  std::vector<uint8_t> png;
  if (!ReadAll(args[0], png)) {
    std::cerr << "x256: cannot read " << args[0] << "\n";
    return 1;
  }
  // The background is needed while reading, because the picture comes back already blended,
  // without alpha.
  std::optional<x256tool::ReadPicture> read = x256tool::ReadPng(png.data(), png.size(), background);
  if (!read) {
    std::cerr << "x256: " << args[0] << " is not a PNG picture\n";
    return 1;
  }
  const Surface* picture = &read->picture;
  if (read->composited) {
    // Six hex digits and the NUL take 7 bytes; the mask keeps the number to six digits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", background & 0xFFFFFFu);
    std::cerr << "x256: " << args[0] << ": the picture is transparent in places; X256 has no transparency, so it is "
              << "drawn over #" << hex << " (--background COLOUR to choose)\n";
  }
  std::string error;
  std::optional<std::vector<uint8_t>> file = x256tool::Encode(*picture, options, error);
  if (!file) {
    std::cerr << "x256: " << args[0] << ": " << error << "\n";
    return 1;
  }
  if (!WriteAll(args[1], *file)) {
    std::cerr << "x256: cannot write " << args[1] << "\n";
    return 1;
  }
  // Described from the encoded bytes, so the line shows the colour count and packing that came
  // out, which can differ from what was asked for.
  std::cout << args[1] << ": " << x256tool::Describe(*file) << "\n";
  return 0;
}

int Decode(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  std::vector<uint8_t> file;
  if (!ReadAll(args[0], file)) {
    std::cerr << "x256: cannot read " << args[0] << "\n";
    return 1;
  }
  X256Decoded d = DecodeX256(file.data(), file.size());
  if (d.status == X256Status::HeaderRejected) {
    std::cerr << "x256: " << args[0] << ": not a picture the engine loads\n";
    return 1;
  }
  // A broken file is still converted: the warning tells how many pixels were read, and the status
  // stays 0 if the PNG can be written.
  if (d.status == X256Status::Broken)
    std::cerr << "x256: " << args[0] << ": warning: " << x256tool::Describe(file) << "\n";
  if (!WriteAll(args[1], EncodePng(ToSurface(d.picture)))) {
    std::cerr << "x256: cannot write " << args[1] << "\n";
    return 1;
  }
  return 0;
}

int Info(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  std::vector<uint8_t> file;
  if (!ReadAll(args[0], file)) {
    std::cerr << "x256: cannot read " << args[0] << "\n";
    return 1;
  }
  std::cout << args[0] << ": " << x256tool::Describe(file) << "\n";
  // Describe returns only text, so the file is decoded again for its status. A broken file gives 0
  // here, as it does in Decode.
  return DecodeX256(file.data(), file.size()).status == X256Status::HeaderRejected ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string verb = argv[1];
  // The range needs argc to be at least 2, which the check above ensures. With a verb alone it is
  // empty, and the verb's own count check prints the usage.
  std::vector<std::string> args(argv + 2, argv + argc);
  if (verb == "encode") return Encode(args);
  if (verb == "decode") return Decode(args);
  if (verb == "info") return Info(args);
  return Usage();
}
