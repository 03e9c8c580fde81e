// audio_probe: the small audio tool of the sound tests.
//   audio_probe tone OUT.wav SECONDS HZ      writes a 22050 Hz sine tone as a wave file
//   audio_probe midi OUT.mid SECONDS         writes one organ chord held that long
//   audio_probe segments RAW                 prints the sounding stretches of raw
//                                            16-bit stereo 44100 Hz audio, in ms
// A stretch is where the level over 5 ms stays above a threshold; gaps of
// silence shorter than 5 ms do not split it.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Tone(const char* out, double seconds, double hz) {
  const int rate = 22050;
  int n = static_cast<int>(seconds * rate);
  std::vector<uint8_t> b;
  auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&b](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
  put32(static_cast<uint32_t>(36 + n * 2));
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  put32(16), put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  put32(static_cast<uint32_t>(n * 2));
  for (int i = 0; i < n; ++i)
    put16(static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate))));
  std::ofstream(out, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return 0;
}

int Midi(const char* out, double seconds) {
  // 96 ticks a beat at 120 beats a minute: 192 ticks a second.
  uint32_t ticks = static_cast<uint32_t>(seconds * 192);
  std::vector<uint8_t> t = {0x00, 0xC0, 19};  // church organ
  for (uint8_t note : {60, 64, 67}) t.insert(t.end(), {0x00, 0x90, note, 100});
  uint8_t var[4];
  int n = 0;
  for (uint32_t v = ticks; n == 0 || v; v >>= 7) var[n++] = static_cast<uint8_t>(v & 0x7F);
  for (int i = n - 1; i >= 0; --i) t.push_back(static_cast<uint8_t>(var[i] | (i ? 0x80 : 0)));
  t.insert(t.end(), {0x80, 60, 0, 0x00, 0x80, 64, 0, 0x00, 0x80, 67, 0, 0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  for (int i = 3; i >= 0; --i) f.push_back(static_cast<uint8_t>(t.size() >> (8 * i)));
  f.insert(f.end(), t.begin(), t.end());
  std::ofstream(out, std::ios::binary)
      .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  return 0;
}

int Segments(const char* raw) {
  std::ifstream in(raw, std::ios::binary);
  std::vector<int16_t> s;
  int16_t frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
    s.push_back(static_cast<int16_t>((frame[0] + frame[1]) / 2));
  const size_t window = 44100 / 200;  // 5 ms
  bool sounding = false;
  size_t start = 0;
  for (size_t w = 0; w * window < s.size(); ++w) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = w * window; i < (w + 1) * window && i < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
    bool loud = n && std::sqrt(sum / n) > 300;
    if (loud && !sounding) start = w;
    if (!loud && sounding) std::printf("%zu %zu\n", start * 5, w * 5);
    sounding = loud;
  }
  if (sounding) std::printf("%zu %zu\n", start * 5, s.size() / window * 5);
  std::printf("end %zu\n", s.size() * 1000 / 44100);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "tone" && argc == 5) return Tone(argv[2], std::atof(argv[3]), std::atof(argv[4]));
  if (verb == "midi" && argc == 4) return Midi(argv[2], std::atof(argv[3]));
  if (verb == "segments" && argc == 3) return Segments(argv[2]);
  std::cerr << "usage: audio_probe tone OUT.wav SECONDS HZ | segments RAW\n";
  return 2;
}
