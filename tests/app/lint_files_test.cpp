// The author's check of the game's files by what their bytes are: pictures
// that are no X256 picture the engine takes, voices and effects that are no
// wave file it plays, MIDI pieces too short to loop, scripts in UTF-8; and
// no word about the files it does take.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/lint.h"
#include "graphics/x256.h"
#include "platform/png.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string Png() {
  Surface s(4, 3);
  for (uint32_t& p : s.pixels) p = 0x8D9CB1;
  return Bytes(EncodePng(s));
}

std::string X256(int width = 4, int height = 3) {
  std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255};
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 1);
  return Bytes(EncodeX256(width, height, palette, pixels, false));
}

// An X256 file whose header says 1400×480: more than the engine takes.
std::string OversizedX256() {
  std::string x = X256();
  x[4] = static_cast<char>(1400 & 0xFF);
  x[5] = static_cast<char>(1400 >> 8);
  x[6] = static_cast<char>(480 & 0xFF);
  x[7] = static_cast<char>(480 >> 8);
  return x;
}

// A wave file of another coding (0x55, MP3 inside RIFF): no mixer plays it here.
std::string Mp3InWave() {
  std::string w = test::WaveFile(16);
  w[20] = 0x55;
  w[21] = 0;
  return w;
}

// The start of an MP3 file, with or without its ID3 tag.
std::string Mp3(bool tag) {
  std::string frame = "\xFF\xFB\x90\x64" + std::string(413, '\0');
  return tag ? std::string("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + frame : frame;
}

std::string Ogg() { return std::string("OggS\0\x02", 6) + std::string(22, '\0'); }

// A MIDI file of one track whose one note ends after `ticks` (480 a beat at
// 120 beats a minute: 48 ticks are 50 ms).
std::string Midi(uint32_t ticks) {
  std::string delta;
  for (int shift = 21; shift > 0; shift -= 7) {
    if (ticks >> shift) delta += static_cast<char>(0x80 | ((ticks >> shift) & 0x7F));
  }
  delta += static_cast<char>(ticks & 0x7F);
  std::string events = std::string("\x00\x90\x3C\x40", 4) + delta + "\x80\x3C\x40" + std::string("\x00\xFF\x2F\x00", 4);
  auto be32 = [](size_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  return "MThd" + be32(6) + std::string("\x00\x00\x00\x01\x01\xE0", 6) + "MTrk" + be32(events.size()) + events;
}

struct Case {
  const char* what;
  const char* file;  // a file of the game, and its bytes
  std::string bytes;
  std::vector<std::string> quill;  // the start script (UTF-8), which uses the file
  int line;                        // the line of the finding in `at`; 0: no finding
  std::string said;                // a part of the finding's reason
  const char* at = "quill.plt";
};

class LintFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quillo-lintfiles-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<LintFinding> Lint(const Case& c) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / c.file, std::ios::binary) << c.bytes;
    std::string quill;
    for (const std::string& l : c.quill) quill += test::Sjis(l) + "\r\n";
    if (std::string(c.file) != "quill.plt") std::ofstream(dir_ / "quill.plt", std::ios::binary) << quill;
    return LintGame(dir_);
  }

  fs::path dir_;
};

TEST_F(LintFiles, EachFileIsNamedByWhatItIsAndHowToConvertIt) {
  const std::vector<std::string> picture = {"LoadBMP( SCENE , 1 , 0 )", "WaitClick"};
  const std::vector<std::string> voice = {"Wave( v001.SAY )", "WaitClick"};
  const std::vector<std::string> effect = {"WaveOnly( knock.wav )", "WaitClick"};
  const std::vector<std::string> music = {"ChangeMusic( piece.mid )", "WaitClick"};
  const std::vector<std::string> plain = {"WaitClick"};
  const std::string utf8 = "WaitClick\r\nDebian の素材\r\n\r\n";
  const std::vector<Case> cases = {
      {"a PNG named .BMP", "SCENE.BMP", Png(), picture, 1, "is a PNG picture, not an X256 picture"},
      {"its conversion", "SCENE.BMP", Png(), picture, 1, "`mv SCENE.BMP SCENE.png && x256 encode SCENE.png SCENE.BMP`"},
      {"a JPEG named .BMP", "SCENE.BMP", "\xFF\xD8\xFF\xE0" + std::string(16, '\0'), picture, 1, "is a JPEG picture"},
      {"its conversion", "SCENE.BMP", "\xFF\xD8\xFF\xE0" + std::string(16, '\0'), picture, 1,
       "`convert SCENE.BMP SCENE.png && x256 encode SCENE.png SCENE.BMP`"},
      {"a Windows BMP", "SCENE.BMP", "BM" + std::string(60, '\0'), picture, 1, "is a Windows BMP picture"},
      {"an X256 header the engine refuses", "SCENE.BMP", OversizedX256(), picture, 1, "X256 header the engine refuses"},
      {"a picture told at its first use only",
       "SCENE.BMP",
       Png(),
       {"WaitClick", "LoadBMP( SCENE , 1 , 0 )", "LoadBMP( SCENE , 2 , 0 )", "WaitClick"},
       2,
       "PNG"},
      {"an X256 picture", "SCENE.BMP", X256(), picture, 0, ""},
      {"an MP3 voice with its tag", "v001.SAY", Mp3(true), voice, 1, "is an MP3 file, not a wave file"},
      {"an MP3 voice without one", "v001.SAY", Mp3(false), voice, 1, "is an MP3 file"},
      {"a voice's conversion", "v001.SAY", Mp3(true), voice, 1,
       "`ffmpeg -i v001.SAY -c:a pcm_s16le -ar 22050 -ac 1 v001-pcm.wav && mv v001-pcm.wav v001.SAY`"},
      {"an Ogg effect", "knock.wav", Ogg(), effect, 1, "the sound \xE2\x80\x9Cknock.wav\xE2\x80\x9D is an Ogg file"},
      {"a wave file of a coding not played", "knock.wav", Mp3InWave(), effect, 1, "in a form the engine does not play"},
      {"a PNG as a sound", "knock.wav", Png(), effect, 1, "is a PNG file, not a wave file"},
      {"a wave voice", "v001.SAY", test::WaveFile(16), voice, 0, ""},
      {"a wave effect", "knock.wav", test::WaveFile(8), effect, 0, ""},
      {"a MIDI piece of 50 ms", "piece.mid", Midi(48), music, 1, "after 50 ms: a piece shorter than 100 ms"},
      {"a MIDI piece of half a second", "piece.mid", Midi(480), music, 0, ""},
      {"Ogg music", "piece.mid", Ogg(), music, 0, ""},
      {"a UTF-8 script", "story.plt", utf8, plain, 2, "is UTF-8 text, not Shift-JIS", "story.plt"},
      {"its conversion", "story.plt", utf8, plain, 2,
       "`sjistool script story.plt story.sjis && mv story.sjis story.plt`", "story.plt"},
      {"a byte order mark", "story.plt", "\xEF\xBB\xBFWaitClick\r\n", plain, 1, "UTF-8 byte order mark", "story.plt"},
      {"a Shift-JIS script", "story.plt", test::Sjis(utf8), plain, 0, ""},
      {"half-width katakana that read as UTF-8 too", "story.plt", test::Sjis("\xEF\xBE\x83\xEF\xBD\xBD\r\n\r\n"), plain,
       0, ""},
      {"an ASCII script", "story.plt", "WaitClick\r\n", plain, 0, ""},
      {"a UTF-8 start script", "quill.plt", utf8, {}, 2, "is UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<LintFinding> found = Lint(c);
    if (c.line == 0) {
      for (const LintFinding& f : found) ADD_FAILURE() << f.file << ":" << f.line << ": " << f.reason;
      continue;
    }
    // Other findings may stand on the same lines (a line behind a byte order mark names no command).
    std::erase_if(found, [](const LintFinding& f) { return f.kind != LintKind::kFileFormat; });
    if (found.size() != 1) {
      ADD_FAILURE() << found.size() << " findings of the file's format";
      continue;
    }
    EXPECT_EQ(found[0].file, c.at);
    EXPECT_EQ(found[0].line, c.line);
    EXPECT_EQ(found[0].kind, LintKind::kFileFormat);
    EXPECT_NE(found[0].reason.find(c.said), std::string::npos) << found[0].reason;
  }
}

}  // namespace
}  // namespace quillo
