// The x256 tool: PNG to X256 and back, quantising, and the command line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "convert.h"
#include "graphics/x256.h"
#include "platform/png.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

Surface Gradient(int w, int h, bool many) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t v = many ? static_cast<uint32_t>((x * 255 / w) << 16 | (y * 255 / h) << 8 | ((x + y) & 0xFF))
                        : static_cast<uint32_t>(((x / 8) % 4) * 0x404040);
      s.row(y)[x] = v;
    }
  }
  return s;
}

TEST(X256Tool, PicturesWithFewColoursRoundTripExactly) {
  Surface picture = Gradient(64, 20, false);
  for (auto packing : {x256tool::Packing::Smallest, x256tool::Packing::Packed, x256tool::Packing::Raw}) {
    std::string error;
    auto file = x256tool::Encode(picture, {packing, 0}, error);
    ASSERT_TRUE(file.has_value()) << error;
    X256Decoded d = DecodeX256(file->data(), file->size());
    ASSERT_EQ(d.status, X256Status::Ok);
    EXPECT_EQ(d.picture.colours, 4) << "palette form 2 with the real count";
    EXPECT_EQ(ToSurface(d.picture).pixels, picture.pixels);
    if (packing == x256tool::Packing::Smallest) {
      EXPECT_TRUE(d.picture.packed) << "runs of 8 pack smaller";
    }
  }
}

TEST(X256Tool, ManyColoursAreQuantised) {
  Surface picture = Gradient(100, 50, true);
  std::string error;
  auto file = x256tool::Encode(picture, {x256tool::Packing::Smallest, 0}, error);
  ASSERT_TRUE(file.has_value()) << error;
  X256Decoded d = DecodeX256(file->data(), file->size());
  ASSERT_EQ(d.status, X256Status::Ok);
  EXPECT_LE(d.picture.colours, 256);
  EXPECT_GT(d.picture.colours, 16);
  // Close to the original everywhere.
  Surface back = ToSurface(d.picture);
  double error_sum = 0;
  for (size_t i = 0; i < back.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      error_sum += std::abs(static_cast<int>((back.pixels[i] >> shift) & 0xFF) -
                            static_cast<int>((picture.pixels[i] >> shift) & 0xFF));
    }
  }
  EXPECT_LT(error_sum / (3.0 * static_cast<double>(back.pixels.size())), 12.0);
  auto sixteen = x256tool::Encode(picture, {x256tool::Packing::Raw, 16}, error);
  ASSERT_TRUE(sixteen.has_value());
  EXPECT_LE(DecodeX256(sixteen->data(), sixteen->size()).picture.colours, 16);
}

TEST(X256Tool, RefusesPicturesTheEngineCannotLoad) {
  std::string error;
  EXPECT_FALSE(x256tool::Encode(Surface(1400, 480), {}, error).has_value());
  EXPECT_TRUE(x256tool::Encode(Surface(1280, 480), {}, error).has_value());
  EXPECT_NE(error.find("larger"), std::string::npos);
}

class X256Command : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest runs them side by side.
    dir_ = fs::temp_directory_path() / ("quillo-x256-" + std::to_string(::getpid()) + "-" +
                                        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    tool_ = QUILLO_X256_TOOL;
  }
  void TearDown() override { fs::remove_all(dir_); }
  int Run(const std::string& args) { return std::system((tool_ + " " + args + " >/dev/null 2>&1").c_str()); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    return {s.begin(), s.end()};
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  fs::path dir_;
  std::string tool_;
};

TEST_F(X256Command, EncodeDecodeAndInfo) {
  Surface picture = Gradient(40, 10, false);
  Write("in.png", EncodePng(picture));
  ASSERT_EQ(Run("encode " + Path("in.png") + " " + Path("out.bmp") + " --packed"), 0);
  ASSERT_EQ(Run("decode " + Path("out.bmp") + " " + Path("back.png")), 0);
  std::vector<uint8_t> png = Read("back.png");
  std::optional<Surface> back = DecodePng(png.data(), png.size());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->pixels, picture.pixels);
  EXPECT_EQ(Run("info " + Path("out.bmp")), 0);
  EXPECT_NE(Run("info " + Path("in.png")), 0) << "a PNG is no X256 file";
  EXPECT_NE(Run("encode " + Path("missing.png") + " " + Path("x.bmp")), 0);
  EXPECT_NE(Run("frobnicate"), 0);
}

TEST_F(X256Command, DecodesAHandWrittenPackedFile) {
  // Width 6, two rows: 41 41 05 07 (a run of five, then the last pixel
  // plain); 10 20 20 00 30 31 30 (0x20 x 0 is nothing).
  std::vector<uint8_t> file = {'X', '2', '5', '6', 6, 0, 2, 0, 2, 0, 1, 0, 0, 1};
  for (int i = 0; i < 256; ++i) file.insert(file.end(), {static_cast<uint8_t>(i), 0, 0});
  file.insert(file.end(), {0x41, 0x41, 0x05, 0x07, 0x10, 0x20, 0x20, 0x00, 0x30, 0x31, 0x32, 0x33, 0x34});
  Write("hand.bmp", file);
  ASSERT_EQ(Run("decode " + Path("hand.bmp") + " " + Path("hand.png")), 0);
  std::vector<uint8_t> png = Read("hand.png");
  std::optional<Surface> s = DecodePng(png.data(), png.size());
  ASSERT_TRUE(s.has_value());
  std::vector<uint32_t> row0(s->row(0), s->row(0) + 6), row1(s->row(1), s->row(1) + 6);
  EXPECT_EQ(row0, (std::vector<uint32_t>{0x410000, 0x410000, 0x410000, 0x410000, 0x410000, 0x070000}));
  EXPECT_EQ(row1, (std::vector<uint32_t>{0x100000, 0x300000, 0x310000, 0x320000, 0x330000, 0x340000}));
}

}  // namespace
}  // namespace quillo
