// demo_sound: writes the demo game's music, voices and effect, all
// synthesised here.
//   demo_sound GAME_DIR
// title.mid   a short MIDI piece, looped by the engine
// dream.mid   a lullaby on a music box (the fourth scenario)
// morning.mid a school morning's tune (the fifth scenario)
// hall.wav    a six-second drone that loops without a seam
// v001.SAY... voices: vowel-like babble
// knock.wav   two knocks on a door
// chime.wav   a school chime
// dore.wav, keteimae.wav  silence, 8 and 16 bits, for the check of 16-bit sound

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 22050;

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// A mono PCM wave file of 8 or 16 bits a sample.
std::vector<uint8_t> Wav(const std::vector<double>& samples, int bits = 16) {
  const uint32_t bytes = static_cast<uint32_t>(bits / 8);
  const uint32_t data = static_cast<uint32_t>(samples.size()) * bytes;
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  Put32(b, 36 + data);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, kRate);
  Put32(b, kRate * bytes);
  Put16(b, static_cast<uint16_t>(bytes));
  Put16(b, static_cast<uint16_t>(bits));
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  Put32(b, data);
  for (double s : samples) {
    double v = s < -1 ? -1 : s > 1 ? 1 : s;
    if (bits == 8) {
      b.push_back(static_cast<uint8_t>(128 + static_cast<int>(v * 120)));
    } else {
      Put16(b, static_cast<uint16_t>(static_cast<int16_t>(v * 32000)));
    }
  }
  return b;
}

bool Write(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A drone of whole cycles over six seconds, so its end meets its start.
std::vector<double> Drone() {
  int n = 6 * kRate;
  std::vector<double> s(static_cast<size_t>(n));
  const double freqs[] = {55.0, 82.5, 110.0, 165.0};
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double swell = 0.6 + 0.4 * std::sin(2 * kPi * t / 6.0);
    double v = 0;
    for (double f : freqs) v += std::sin(2 * kPi * f * t) / 4;
    s[static_cast<size_t>(i)] = 0.5 * swell * v;
  }
  return s;
}

// Babble: a few syllables, each a voiced tone through two vowel formants.
std::vector<double> Voice(int seed, int syllables) {
  std::vector<double> s;
  const double formants[][2] = {{800, 1200}, {300, 2300}, {350, 800}, {500, 1900}, {450, 1000}};
  uint32_t r = static_cast<uint32_t>(seed) * 2654435761u;
  for (int k = 0; k < syllables; ++k) {
    r = r * 1103515245u + 12345u;
    const double* f = formants[(r >> 16) % 5];
    double pitch = 190 + (r >> 8) % 60;
    int n = kRate / 6 + static_cast<int>((r >> 4) % (kRate / 10));
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      double env = std::sin(kPi * i / n);
      double v = 0;
      for (int h = 1; h * pitch < 3500; ++h) {
        double fh = h * pitch;
        double gain = std::exp(-std::pow((fh - f[0]) / 200, 2)) + 0.6 * std::exp(-std::pow((fh - f[1]) / 300, 2));
        v += gain * std::sin(2 * kPi * fh * t) / h;
      }
      s.push_back(0.4 * env * v);
    }
    s.insert(s.end(), static_cast<size_t>(kRate / 25), 0.0);
  }
  return s;
}

std::vector<double> Knock() {
  std::vector<double> s(static_cast<size_t>(kRate * 6 / 10), 0.0);
  uint32_t r = 7;
  for (int at : {0, kRate / 4}) {
    for (int i = 0; i < kRate / 12; ++i) {
      r = r * 1103515245u + 12345u;
      double noise = static_cast<double>((r >> 16) & 0x7FFF) / 16384.0 - 1.0;
      double t = static_cast<double>(i) / kRate;
      s[static_cast<size_t>(at + i)] = std::exp(-t * 60) * (0.6 * noise + 0.8 * std::sin(2 * kPi * 120 * t));
    }
  }
  return s;
}

// A format-0 MIDI file: a melody over chords, 96 ticks a beat, 84 beats a minute.
std::vector<uint8_t> Midi() {
  std::vector<uint8_t> track;
  auto var = [&track](uint32_t v) {
    uint8_t bytes[4];
    int n = 0;
    do {
      bytes[n++] = static_cast<uint8_t>(v & 0x7F);
      v >>= 7;
    } while (v);
    for (int i = n - 1; i >= 0; --i) track.push_back(static_cast<uint8_t>(bytes[i] | (i ? 0x80 : 0)));
  };
  auto event = [&](uint32_t delta, std::initializer_list<uint8_t> bytes) {
    var(delta);
    track.insert(track.end(), bytes);
  };
  const uint32_t tempo = 60000000 / 84;
  event(0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
            static_cast<uint8_t>(tempo)});
  event(0, {0xC0, 0});   // piano
  event(0, {0xC1, 48});  // strings
  // Channel volumes a little under the General MIDI default, so the chords
  // and the melody together stay clear of full scale.
  event(0, {0xB0, 7, 80});
  event(0, {0xB1, 7, 70});
  const int melody[] = {64, 67, 69, 67, 64, 62, 60, 62, 64, 67, 72, 71, 69, 67, 69, 64};
  const int chords[][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
  uint32_t pending = 0;
  for (int bar = 0; bar < 4; ++bar) {
    const int* c = chords[bar];
    for (int n = 0; n < 3; ++n) {
      event(pending, {0x91, static_cast<uint8_t>(c[n]), 60});
      pending = 0;
    }
    for (int beat = 0; beat < 4; ++beat) {
      int note = melody[bar * 4 + beat];
      event(0, {0x90, static_cast<uint8_t>(note), 90});
      event(90, {0x80, static_cast<uint8_t>(note), 0});
      pending = 6;
    }
    for (int n = 0; n < 3; ++n) {
      event(n == 0 ? pending : 0, {0x81, static_cast<uint8_t>(c[n]), 0});
      pending = 0;
    }
  }
  event(0, {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
  uint32_t len = static_cast<uint32_t>(track.size());
  for (int i = 3; i >= 0; --i) file.push_back(static_cast<uint8_t>(len >> (8 * i)));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// A song of two parts, written as a format-0 MIDI file of 96 ticks a beat:
// a melody on channel 0 and a chord a bar on channel 1.
struct Note {
  int pitch;  // 0: a rest
  double beats;
};
struct Song {
  int bpm;
  int beats_per_bar;
  uint8_t melody_program, chord_program;
  uint8_t melody_volume, chord_volume;
  std::vector<Note> melody;
  std::vector<std::vector<int>> chords;  // one per bar
};

std::vector<uint8_t> SongMidi(const Song& song) {
  constexpr int kTicks = 96;
  struct Event {
    uint32_t tick;
    int order;  // at one tick: note-offs before note-ons
    std::vector<uint8_t> bytes;
  };
  std::vector<Event> events;
  const uint32_t tempo = 60000000u / static_cast<uint32_t>(song.bpm);
  std::vector<uint8_t> set_tempo = {0xFF,
                                    0x51,
                                    0x03,
                                    static_cast<uint8_t>(tempo >> 16),
                                    static_cast<uint8_t>(tempo >> 8),
                                    static_cast<uint8_t>(tempo)};
  events.push_back({0, 0, set_tempo});
  events.push_back({0, 0, {0xC0, song.melody_program}});
  events.push_back({0, 0, {0xC1, song.chord_program}});
  events.push_back({0, 0, {0xB0, 7, song.melody_volume}});
  events.push_back({0, 0, {0xB1, 7, song.chord_volume}});
  uint32_t at = 0;
  for (const Note& n : song.melody) {
    uint32_t length = static_cast<uint32_t>(n.beats * kTicks);
    if (n.pitch > 0) {
      // A little shorter than its beat, so repeated notes sound apart.
      events.push_back({at, 1, {0x90, static_cast<uint8_t>(n.pitch), 88}});
      events.push_back({at + length - 8, 0, {0x80, static_cast<uint8_t>(n.pitch), 0}});
    }
    at += length;
  }
  const uint32_t bar = static_cast<uint32_t>(song.beats_per_bar * kTicks);
  for (size_t b = 0; b < song.chords.size(); ++b) {
    for (int pitch : song.chords[b]) {
      events.push_back({static_cast<uint32_t>(b) * bar, 1, {0x91, static_cast<uint8_t>(pitch), 56}});
      events.push_back({static_cast<uint32_t>(b + 1) * bar, 0, {0x81, static_cast<uint8_t>(pitch), 0}});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> track;
  uint32_t last = 0;
  for (const Event& e : events) {
    uint32_t delta = e.tick - last;
    last = e.tick;
    uint8_t bytes[4];
    int n = 0;
    do {
      bytes[n++] = static_cast<uint8_t>(delta & 0x7F);
      delta >>= 7;
    } while (delta);
    for (int i = n - 1; i >= 0; --i) track.push_back(static_cast<uint8_t>(bytes[i] | (i ? 0x80 : 0)));
    track.insert(track.end(), e.bytes.begin(), e.bytes.end());
  }
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, kTicks, 'M', 'T', 'r', 'k'};
  uint32_t len = static_cast<uint32_t>(track.size());
  for (int i = 3; i >= 0; --i) file.push_back(static_cast<uint8_t>(len >> (8 * i)));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// dream.mid: a lullaby in three-four on a music box over a warm pad.
Song Lullaby() {
  Song s{76, 3, 10, 89, 92, 60, {}, {}};
  s.melody = {{69, 1}, {72, 1}, {76, 1}, {77, 2}, {76, 1}, {76, 1}, {74, 1}, {72, 1}, {74, 3},
              {69, 1}, {72, 1}, {76, 1}, {81, 2}, {79, 1}, {79, 1}, {76, 1}, {74, 1}, {69, 3}};
  s.chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
              {57, 60, 64}, {53, 57, 60}, {52, 55, 59}, {57, 60, 64}};
  return s;
}

// morning.mid: a bright tune for a school morning, marimba over piano.
Song Morning() {
  Song s{116, 4, 12, 0, 96, 58, {}, {}};
  s.melody = {{72, 1}, {76, 1}, {79, 1}, {76, 1}, {77, 1}, {76, 1}, {74, 1}, {72, 1}, {74, 1},
              {67, 1}, {71, 1}, {74, 1}, {72, 2}, {67, 2}, {69, 1}, {72, 1}, {76, 1}, {72, 1},
              {77, 1}, {81, 1}, {79, 1}, {77, 1}, {76, 1}, {74, 1}, {72, 1}, {74, 1}, {72, 4}};
  s.chords = {{48, 52, 55}, {53, 57, 60}, {55, 59, 62}, {48, 52, 55},
              {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {48, 52, 55}};
  return s;
}

// The school chime: the four-note rounds of the old clock-tower quarters,
// struck on a bell (a few inharmonic partials, each dying away).
std::vector<double> Chime() {
  const double notes[] = {329.63, 261.63, 293.66, 196.00, 196.00, 293.66, 329.63, 261.63};
  const double step = 0.42;
  std::vector<double> s(static_cast<size_t>(kRate * (step * 8 + 1.2)), 0.0);
  const double partials[][2] = {{1.0, 1.0}, {2.0, 0.5}, {2.76, 0.3}, {5.4, 0.15}, {0.5, 0.25}};
  for (int k = 0; k < 8; ++k) {
    size_t start = static_cast<size_t>(k * step * kRate);
    for (size_t i = 0; start + i < s.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double v = 0;
      for (const auto& p : partials)
        v += p[1] * std::exp(-t * (1.6 + 1.2 * p[0])) * std::sin(2 * kPi * notes[k] * p[0] * t);
      s[start + i] += 0.22 * v;
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: demo_sound GAME_DIR\n";
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  bool ok = Write(dir / "title.mid", Midi()) && Write(dir / "hall.wav", Wav(Drone())) &&
            Write(dir / "knock.wav", Wav(Knock())) && Write(dir / "v001.SAY", Wav(Voice(1, 6))) &&
            Write(dir / "v002.SAY", Wav(Voice(2, 9))) && Write(dir / "v003.SAY", Wav(Voice(3, 5))) &&
            Write(dir / "v004.SAY", Wav(Voice(4, 8))) && Write(dir / "v005.SAY", Wav(Voice(5, 7))) &&
            Write(dir / "v006.SAY", Wav(Voice(6, 7))) && Write(dir / "v007.SAY", Wav(Voice(7, 4))) &&
            Write(dir / "dream.mid", SongMidi(Lullaby())) && Write(dir / "morning.mid", SongMidi(Morning())) &&
            Write(dir / "chime.wav", Wav(Chime())) &&
            // The first start's check of 16-bit sound plays these two, an
            // 8-bit and a 16-bit wave: a twentieth of a second of silence.
            Write(dir / "dore.wav", Wav(std::vector<double>(kRate / 20, 0.0), 8)) &&
            Write(dir / "keteimae.wav", Wav(std::vector<double>(kRate / 20, 0.0), 16));
  return ok ? 0 : 1;
}
