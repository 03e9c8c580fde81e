// The x256 tool: PNG to X256 and back, quantising, and the command line.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "convert.h"
#include "graphics/x256.h"
#include "platform/png.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// Checks the X256 converter at two levels: the first tests call Encode in process and read its
// bytes back with DecodeX256, while the X256Command tests run the built tool through the shell on
// files in a temporary folder. Pictures come from Gradient, which gives either four greys in bands
// eight pixels wide or a distinct colour for each pixel, or from RawPng when a test needs its own
// bit depth or alpha. Fixture tests write an input, run the tool, check its status, then read the
// output file and compare pixels as 0xRRGGBB values.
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

// Four colours need no quantising, so each packing must give back identical pixels. The picture is
// 64 wide, enough for the greys 000000, 404040, 808080 and C0C0C0 to appear twice in each row.
TEST(X256Tool, PicturesWithFewColoursRoundTripExactly) {
  Surface picture = Gradient(64, 20, false);
  for (auto packing : {x256tool::Packing::Smallest, x256tool::Packing::Packed, x256tool::Packing::Raw}) {
    std::string error;
    auto file = x256tool::Encode(picture, {packing, 0}, error);
    // The assertion ends the test on failure, so the empty optional is never dereferenced below.
    ASSERT_TRUE(file.has_value()) << error;
    X256Decoded d = DecodeX256(file->data(), file->size());
    ASSERT_EQ(d.status, X256Status::Ok);
    EXPECT_EQ(d.picture.colours, 4) << "palette form 2 with the real count";
    EXPECT_EQ(ToSurface(d.picture).pixels, picture.pixels);
    if (packing == x256tool::Packing::Smallest) {
      // A run is stored as the value twice and then its length, so a row of eight runs takes about
      // 24 bytes instead of 64.
      EXPECT_TRUE(d.picture.packed) << "runs of 8 pack smaller";
    }
  }
}

// At 100x50 the red value differs for each column and the green for each row, which makes 5000
// colours and forces a reduction to the palette's 256.
TEST(X256Tool, ManyColoursAreQuantised) {
  Surface picture = Gradient(100, 50, true);
  std::string error;
  auto file = x256tool::Encode(picture, {x256tool::Packing::Smallest, 0}, error);
  ASSERT_TRUE(file.has_value()) << error;
  X256Decoded d = DecodeX256(file->data(), file->size());
  ASSERT_EQ(d.status, X256Status::Ok);
  EXPECT_LE(d.picture.colours, 256);
  // The lower bound catches a quantiser that stays within the limit by throwing away far more
  // colours than it must.
  EXPECT_GT(d.picture.colours, 16);
  // Close to the original everywhere.
  Surface back = ToSurface(d.picture);
  double error_sum = 0;
  for (size_t i = 0; i < back.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      // Both channels become int before the subtraction, because an unsigned difference would wrap
      // to a huge number whenever the decoded value is the smaller one.
      error_sum += std::abs(static_cast<int>((back.pixels[i] >> shift) & 0xFF) -
                            static_cast<int>((picture.pixels[i] >> shift) & 0xFF));
    }
  }
  // This is the mean difference per channel, on a scale of 0 to 255. The sum covers three channels
  // for each pixel, hence the factor of 3.
  EXPECT_LT(error_sum / (3.0 * static_cast<double>(back.pixels.size())), 12.0);
  auto sixteen = x256tool::Encode(picture, {x256tool::Packing::Raw, 16}, error);
  ASSERT_TRUE(sixteen.has_value());
  EXPECT_LE(DecodeX256(sixteen->data(), sixteen->size()).picture.colours, 16);
}

TEST(X256Tool, RefusesPicturesTheEngineCannotLoad) {
  std::string error;
  EXPECT_FALSE(x256tool::Encode(Surface(1400, 480), {}, error).has_value());
  EXPECT_TRUE(x256tool::Encode(Surface(1280, 480), {}, error).has_value());
  // The text comes from the refused call two lines up, so the successful call in between has to
  // leave it in place.
  EXPECT_NE(error.find("larger"), std::string::npos);
}

TEST(X256Tool, TheSizeLimitIsSaidAsAnAreaWithThePicturesOwnSize) {
  struct Case {
    int width, height;
    bool loads;
  };
  // The limit is an area: a tall narrow picture of 1280x480 pixels' worth loads.
  for (Case c : {Case{1400, 480, false}, Case{640, 1100, false}, Case{480, 1280, true}, Case{2560, 240, true}}) {
    std::string error;
    EXPECT_EQ(x256tool::Encode(Surface(c.width, c.height), {}, error).has_value(), c.loads) << c.width;
    if (c.loads) continue;
    std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NE(error.find("the picture is " + size), std::string::npos) << error;
    EXPECT_NE(error.find("1280x480 pixels' worth"), std::string::npos) << error;
  }
}

// A PNG file written with libpng's own writer, so that its bit depth and
// chunks are the test's choice (no gamma chunk unless asked for).
// `samples` holds every channel of every pixel, in the file's depth.
std::vector<uint8_t> RawPng(int width, int height, int depth, int colour_type, const std::vector<uint16_t>& samples) {
  // The caller must pass width * height * channels samples and a height above zero, since the row
  // length is worked out from the size of the list. Depths 8 and 16 are the ones laid out here,
  // with one or two bytes for each sample.
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A lambda that captures nothing can serve as libpng's C callback, so the output vector travels
  // through the io pointer instead.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The header chunks must go out before the first row, and png_write_end must follow the last one
  // to close the file.
  png_write_info(png, info);
  // Counts samples, not pixels: a 3x1 RGBA picture has 12 in its row.
  size_t per_row = samples.size() / static_cast<size_t>(height);
  std::vector<uint8_t> row;
  for (int y = 0; y < height; ++y) {
    row.clear();
    for (size_t i = 0; i < per_row; ++i) {
      uint16_t v = samples[static_cast<size_t>(y) * per_row + i];
      // PNG stores 16-bit samples with the high byte first, so 0x8000 becomes 80 00.
      if (depth == 16) row.push_back(static_cast<uint8_t>(v >> 8));
      row.push_back(static_cast<uint8_t>(v));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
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
  // The arguments pass through a shell, so a value such as #0000FF needs quotes or it would start
  // a comment. The result is the status from std::system, which callers compare with zero and do
  // not read as an exit code.
  int Run(const std::string& args) { return std::system((tool_ + " " + args + " >/dev/null 2>&1").c_str()); }
  // The tool's exit status, its standard error kept in `err`.
  int RunKeeping(const std::string& args, std::string& err) {
    // The shell empties err.txt at each run, so `err` holds the messages of this run alone.
    int status = std::system((tool_ + " " + args + " >/dev/null 2>" + Path("err.txt")).c_str());
    std::vector<uint8_t> bytes = Read("err.txt");
    err.assign(bytes.begin(), bytes.end());
    return status;
  }
  // The colours of the X256 file's pixels, left to right, top to bottom.
  std::vector<uint32_t> Pixels(const std::string& name) {
    std::vector<uint8_t> file = Read(name);
    X256Decoded d = DecodeX256(file.data(), file.size());
    // An ASSERT would not compile here, because it returns without a value and this method returns
    // a vector.
    EXPECT_EQ(d.status, X256Status::Ok) << name;
    return ToSurface(d.picture).pixels;
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the tool opens it.
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened gives an empty vector, not an error, so the decoder's status or a
  // later assertion has to catch it.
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
  // Palette entry i has red i and no green or blue, so a decoded pixel shows its index directly:
  // 0x41 becomes 0x410000.
  for (int i = 0; i < 256; ++i) file.insert(file.end(), {static_cast<uint8_t>(i), 0, 0});
  // The count includes the doubled pair, so 41 41 05 is five pixels and not seven. In the second
  // row the empty run adds nothing, and 10 with 30 to 34 makes up the six pixels. A decoder that
  // kept the pair before reading its count would fail there.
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

TEST_F(X256Command, SixteenBitSamplesKeepTheirValues) {
  // 16-bit samples are scaled to 8 bits as they are: no gamma chunk means no
  // gamma change, whatever the colour type.
  struct Case {
    const char* name;
    int colour_type;
    std::vector<uint16_t> samples;  // two pixels
    std::vector<uint32_t> expected;
  };
  // Multiplying by 257 repeats a byte in both halves, so 141 * 257 is 0x8D8D and must come back as
  // 0x8D. The middle values matter most, since a gamma change would move them but leave 0 and
  // 0xFFFF alone. Alpha is full in the rgba case, so blending plays no part.
  const Case cases[] = {
      {"rgb", PNG_COLOR_TYPE_RGB, {141 * 257, 156 * 257, 177 * 257, 0, 0x8000, 0xFFFF}, {0x8D9CB1, 0x0080FF}},
      {"rgba",
       PNG_COLOR_TYPE_RGB_ALPHA,
       {141 * 257, 156 * 257, 177 * 257, 0xFFFF, 10 * 257, 20 * 257, 30 * 257, 0xFFFF},
       {0x8D9CB1, 0x0A141E}},
      {"grey", PNG_COLOR_TYPE_GRAY, {141 * 257, 64 * 257}, {0x8D8D8D, 0x404040}},
  };
  for (const Case& c : cases) {
    Write(std::string(c.name) + ".png", RawPng(2, 1, 16, c.colour_type, c.samples));
    std::string out = std::string(c.name) + ".bmp";
    ASSERT_EQ(Run("encode " + Path(std::string(c.name) + ".png") + " " + Path(out)), 0) << c.name;
    EXPECT_EQ(Pixels(out), c.expected) << c.name;
  }
}

TEST_F(X256Command, TransparencyIsDrawnOverTheBackgroundAndSaidOnce) {
  // An opaque red pixel, a half-transparent white one and a clear one.
  Write("alpha.png", RawPng(3, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0}));
  Write("opaque.png", RawPng(1, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 255}));
  struct Case {
    const char* file;
    std::string extra;
    std::vector<uint32_t> expected;
    bool said;
  };
  // Alpha 128 gives white a weight of 128/255: over black each channel is 128, or 0x80, and over
  // blue the blue channel is 128 + 127 = 255, giving 0x8080FF. The opaque file also has an alpha
  // channel but gets no message, so the message must depend on the alpha values and not on the
  // channel being there.
  const Case cases[] = {
      {"alpha.png", "", {0xFF0000, 0x808080, 0x000000}, true},
      {"alpha.png", "--background FFFFFF", {0xFF0000, 0xFFFFFF, 0xFFFFFF}, true},
      {"alpha.png", "--background '#0000FF'", {0xFF0000, 0x8080FF, 0x0000FF}, true},
      {"opaque.png", "", {0x010203}, false},
  };
  for (const Case& c : cases) {
    std::string err;
    ASSERT_EQ(RunKeeping("encode " + Path(c.file) + " " + Path("out.bmp") + " " + c.extra, err), 0) << c.extra;
    EXPECT_EQ(Pixels("out.bmp"), c.expected) << c.file << " " << c.extra;
    size_t first = err.find("transparent");
    EXPECT_EQ(first != std::string::npos, c.said) << err;
    if (first != std::string::npos) {
      // Two pixels of alpha.png are not opaque, yet the word may appear once only.
      EXPECT_EQ(err.find("transparent", first + 1), std::string::npos) << err;
    }
  }
  EXPECT_NE(Run("encode " + Path("alpha.png") + " " + Path("out.bmp") + " --background pink"), 0);
}

TEST_F(X256Command, EveryColourCountFromTwoTo256IsHonoured) {
  // 32x16 gives 512 distinct colours, more than the largest count asked for, so each run really
  // has to reduce them.
  Write("many.png", EncodePng(Gradient(32, 16, true)));
  for (int n : {2, 3, 9, 16, 100, 255, 256}) {
    ASSERT_EQ(Run("encode " + Path("many.png") + " " + Path("out.bmp") + " --colours " + std::to_string(n)), 0) << n;
    std::vector<uint8_t> file = Read("out.bmp");
    X256Decoded d = DecodeX256(file.data(), file.size());
    ASSERT_EQ(d.status, X256Status::Ok) << n;
    EXPECT_LE(d.picture.colours, n);
    EXPECT_GE(d.picture.colours, std::min(n, 2));
    std::vector<uint32_t> pixels = ToSurface(d.picture).pixels;
    // The palette's stated count and the colours the pixels really use are checked separately,
    // since one could be within the limit without the other.
    std::set<uint32_t> used(pixels.begin(), pixels.end());
    EXPECT_LE(static_cast<int>(used.size()), n) << n;
  }
  for (const char* bad : {"1", "0", "257", "-3", "many"}) {
    std::string err;
    // The output has a name of its own, because out.bmp is left over from the loop above and would
    // hide whether a refused run wrote a file.
    EXPECT_NE(RunKeeping("encode " + Path("many.png") + " " + Path("bad.bmp") + " --colours " + bad, err), 0) << bad;
    EXPECT_NE(err.find("2 to 256"), std::string::npos) << bad << ": " << err;
    EXPECT_FALSE(fs::exists(dir_ / "bad.bmp")) << bad;
  }
}

}  // namespace
}  // namespace quillo
