// The check of the files themselves: a picture that is no X256 picture the
// engine takes, a voice or effect that is no wave file it plays, a MIDI
// piece too short to loop, a script written in UTF-8. Each is named by what
// its first bytes say it is, with the tool that converts it.

#include "app/lint/files.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lint/script_lint.h"
#include "app/lint/text.h"
#include "graphics/x256.h"
#include "platform/file_store.h"
#include "platform/midi_file.h"
#include "platform/platform.h"
#include "platform/wave_file.h"

namespace quillo::lint {
namespace {

// What the engine does with a picture whose header it refuses.
constexpr const char* kRefused =
    ", so the engine says \xE2\x80\x9C"
    "Bitmap read ERROR\xE2\x80\x9D and shows nothing in its place";

// A piece that ends sooner than this is played once and never looped.
constexpr double kShortestMusicSeconds = 0.1;

bool Begins(const std::vector<uint8_t>& d, std::string_view magic, size_t at = 0) {
  return d.size() >= at + magic.size() && std::memcmp(d.data() + at, magic.data(), magic.size()) == 0;
}

bool IsMp3(const std::vector<uint8_t>& d) {
  if (Begins(d, "ID3")) return true;
  // A frame header: 11 bits of sync, a version other than "reserved" and a layer.
  return d.size() >= 2 && d[0] == 0xFF && (d[1] & 0xE0) == 0xE0 && (d[1] & 0x18) != 0x08 && (d[1] & 0x06) != 0;
}

// "a PNG", "an MP3": the kind as it is read out.
std::string Article(const char* kind) { return std::string(std::strchr("AEIMOX", kind[0]) ? "an " : "a ") + kind; }

// The name without its extension, for the files a conversion writes on the way.
std::string Stem(std::string_view name) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  bool has = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return std::string(has ? name.substr(0, dot) : name);
}

// How a picture of another format becomes one the engine reads.
std::string PictureAdvice(std::string_view name, const char* kind) {
  std::string png = Stem(name) + ".png";
  std::string file(name);
  std::string first = std::strcmp(kind, "PNG") == 0 ? "mv " : "convert ";  // imagemagick's for the others
  return ": convert it with `" + first + file + " " + png + " && x256 encode " + png + " " + file + "`";
}

}  // namespace

const char* FileKind(const std::vector<uint8_t>& d) {
  if (Begins(d, "\x89PNG\r\n\x1A\n")) return "PNG";
  if (Begins(d, "\xFF\xD8\xFF")) return "JPEG";
  if (Begins(d, "GIF8")) return "GIF";
  if (Begins(d, "BM") && d.size() >= 14) return "Windows BMP";
  if (Begins(d, "X256")) return "X256";
  if (Begins(d, "RIFF") && Begins(d, "WAVE", 8)) return "wave";
  if (Begins(d, "OggS")) return "Ogg";
  if (Begins(d, "fLaC")) return "FLAC";
  if (Begins(d, "MThd")) return "MIDI";
  if (IsMp3(d)) return "MP3";
  return nullptr;
}

std::optional<std::string> PictureProblem(std::string_view name, const std::vector<uint8_t>& d) {
  const char* kind = FileKind(d);
  if (!kind) return std::nullopt;  // no format these pictures are known to come in
  if (std::strcmp(kind, "X256") == 0) {
    if (DecodeX256(d.data(), d.size()).status != X256Status::HeaderRejected) return std::nullopt;
    return "the picture " + Quote(name) +
           " has an X256 header the engine refuses (its size, palette form, packing or colour table)" + kRefused +
           ": write it again with `x256 encode`, which takes pictures up to 1280\xC3\x97" + "480 pixels' worth";
  }
  bool picture = std::strcmp(kind, "PNG") == 0 || std::strcmp(kind, "JPEG") == 0 || std::strcmp(kind, "GIF") == 0 ||
                 std::strcmp(kind, "Windows BMP") == 0;
  std::string is = " is " + Article(kind) + (picture ? " picture" : " file");
  return "the picture " + Quote(name) + is + ", not an X256 picture" + kRefused +
         (picture ? PictureAdvice(name, kind) : "");
}

std::optional<std::string> WaveProblem(std::string_view name, const std::vector<uint8_t>& d, bool voice) {
  if (ReadWaveFormat(d.data(), d.size())) return std::nullopt;
  const char* kind = FileKind(d);
  if (!kind) return std::nullopt;
  std::string what = voice ? "voice" : "sound";
  // The voice's length is reckoned from its size as 22050 Hz, 16-bit mono.
  std::string shape = voice ? " -ar 22050 -ac 1" : "";
  std::string file(name);
  std::string pcm = Stem(name) + "-pcm.wav";
  std::string advice = ": convert it with `ffmpeg -i " + file + " -c:a pcm_s16le" + shape + " " + pcm + " && mv " +
                       pcm + " " + file + "`";
  if (std::strcmp(kind, "wave") == 0) {
    return "the " + what + " " + Quote(name) +
           " is a wave file in a form the engine does not play (it plays PCM, float, A-law, mu-law and ADPCM "
           "with a data chunk), so nothing is heard" +
           advice;
  }
  return "the " + what + " " + Quote(name) + " is " + Article(kind) +
         " file, not a wave file, so nothing is heard (voices and effects play only as RIFF WAVE)" + advice;
}

std::optional<std::string> MusicProblem(std::string_view name, const std::vector<uint8_t>& d) {
  std::optional<double> seconds = MidiDuration(d.data(), d.size());
  if (!seconds || *seconds >= kShortestMusicSeconds) return std::nullopt;
  return "the music " + Quote(name) + " is a MIDI piece whose last event comes after " +
         std::to_string(static_cast<int>(*seconds * 1000)) +
         " ms: a piece shorter than 100 ms is played once and not looped, so the music stops";
}

std::optional<ScriptEncoding> Utf8Script(const std::vector<uint8_t>& d) {
  if (Begins(d, "\xEF\xBB\xBF")) return ScriptEncoding{1, true};
  int line = 1;
  int first = 0;
  for (size_t i = 0; i < d.size();) {
    uint8_t b = d[i];
    if (b < 0x80) {
      if (b == '\n') ++line;
      ++i;
      continue;
    }
    size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > d.size()) return std::nullopt;
    for (size_t k = 1; k < n; ++k) {
      if ((d[i + k] & 0xC0) != 0x80) return std::nullopt;
    }
    // Overlong forms and surrogates are no UTF-8 either.
    if ((b == 0xE0 && d[i + 1] < 0xA0) || (b == 0xED && d[i + 1] > 0x9F) || (b == 0xF0 && d[i + 1] < 0x90) ||
        (b == 0xF4 && d[i + 1] > 0x8F)) {
      return std::nullopt;
    }
    // Two bytes that read as two half-width katakana are Shift-JIS text as well.
    if (!first && (n > 2 || d[i + 1] < 0xA1)) first = line;
    i += n;
  }
  if (!first) return std::nullopt;  // nothing that Shift-JIS would read as its own text
  return ScriptEncoding{first, false};
}

std::optional<std::string> Linter::ExamineFile(std::string_view name, FileUse use) {
  std::string host = files_.Resolve(name);
  if (!examined_.insert(host).second) return std::nullopt;
  std::vector<uint8_t> data;
  if (!files_.Read(host, data, kMaxFileBytes)) return std::nullopt;
  std::string shown = host.substr(host.compare(0, prefix_.size(), prefix_) == 0 ? prefix_.size() : 0);
  std::optional<std::string> problem;
  switch (use) {
    case FileUse::kPicture: problem = PictureProblem(shown, data); break;
    case FileUse::kVoice: problem = WaveProblem(shown, data, true); break;
    case FileUse::kSound: problem = WaveProblem(shown, data, false); break;
    case FileUse::kMusic: problem = MusicProblem(shown, data); break;
  }
  return problem;
}

void Linter::ScriptText(const std::string& shown, const std::vector<uint8_t>& data) {
  std::optional<ScriptEncoding> utf8 = Utf8Script(data);
  if (!utf8) return;
  std::string how = utf8->bom ? "begins with a UTF-8 byte order mark" : "is UTF-8 text";
  Add(LintFinding{shown, utf8->line, LintKind::kFileFormat,
                  "the script " + how +
                      ", not Shift-JIS, so its text shows as garbage and its commands may not be found: convert it "
                      "with `sjistool script " +
                      shown + " " + Stem(shown) + ".sjis && mv " + Stem(shown) + ".sjis " + shown + "`"});
}

}  // namespace quillo::lint
