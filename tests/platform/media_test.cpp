// Reading media command strings, and how long a MIDI file plays.

#include "platform/media.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/midi_file.h"

namespace quillo {
namespace {

using Verb = MediaRequest::Verb;

TEST(MediaCommand, NamesOnePieceWithOrWithoutTheCurrentFolder) {
  struct Case {
    const char* command;
    Verb verb;
    const char* key;
    const char* path;
    bool notify;
  };
  const char* cwd = "C:\\Games\\My Game";
  const Case cases[] = {
      {"open C:\\Games\\My Game\\BGM\\Title.MID", Verb::Open, "bgm/title.mid", "C:/Games/My Game/BGM/Title.MID", false},
      {"play C:\\Games\\My Game\\title.mid notify", Verb::Play, "title.mid", "C:/Games/My Game/title.mid", true},
      {"play title.mid notify", Verb::Play, "title.mid", "title.mid", true},
      {"play title.mid", Verb::Play, "title.mid", "title.mid", false},
      {"stop TITLE.MID", Verb::Stop, "title.mid", "TITLE.MID", false},
      {"close C:\\Games\\My Game\\title.mid", Verb::Close, "title.mid", "C:/Games/My Game/title.mid", false},
      {"seek C:\\Games\\My Game\\title.mid to start", Verb::SeekStart, "title.mid", "C:/Games/My Game/title.mid",
       false},
      // A folder that only begins like the current one is not it.
      {"open C:\\Games\\My Games\\a.mid", Verb::Open, "c:/games/my games/a.mid", "C:/Games/My Games/a.mid", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    MediaRequest r = ParseMediaCommand(c.command, cwd);
    EXPECT_EQ(r.verb, c.verb);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.notify, c.notify);
  }
}

TEST(MediaCommand, ReadsNothingIntoWhatItDoesNotKnow) {
  for (const char* command :
       {"", "open", "open ", "play ", "seek a.mid", "play C:\\g\\", "pause a.mid", "status a.mid mode"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(ParseMediaCommand(command, "C:\\g").verb, Verb::Unknown);
  }
}

// A one-track file: division 96, the given events after the header.
std::vector<uint8_t> Smf(std::initializer_list<uint8_t> events, uint16_t division = 96) {
  std::vector<uint8_t> f = {
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division),
      'M', 'T', 'r', 'k'};
  uint32_t n = static_cast<uint32_t>(events.size());
  for (int i = 3; i >= 0; --i) f.push_back(static_cast<uint8_t>(n >> (8 * i)));
  f.insert(f.end(), events);
  return f;
}

TEST(MidiDuration, CountsToTheLastEventThroughTheTempoMap) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    double seconds;
  };
  const Case cases[] = {
      // 120 beats a minute until told: 96 ticks are half a second.
      {"default tempo", Smf({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}), 0.5},
      // One beat at 60 a minute, then one at 120.
      {"tempo change", Smf({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x90, 60,   100,  0x60, 0xFF,
                            0x51, 0x03, 0x07, 0xA1, 0x20, 0x60, 0x80, 60,   0,    0x00, 0xFF, 0x2F, 0x00}),
       1.5},
      // Running status, a program change's one data byte, a system-exclusive
      // message and a two-byte delta (0x81 0x40 = 192 ticks, 240 in all).
      {"running status and sysex", Smf({0x00, 0xC0, 5,   0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0x90, 60,  100,
                                        0x30, 64,   100, 0x81, 0x40, 60,   0,    0x00, 0xFF, 0x2F, 0x00}),
       1.25},
      // Events after the end of track are not read.
      {"after the end", Smf({0x60, 0xFF, 0x2F, 0x00, 0x7F, 0x90, 60, 100}), 0.5},
      // A track cut short still counts what it holds.
      {"cut short", Smf({0x60, 0x90, 60, 100, 0x60, 0x80}), 0.5},
      {"running status with no status", Smf({0x00, 60, 100}), 0.0},
      {"empty track", Smf({}), 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<double> d = MidiDuration(c.file.data(), c.file.size());
    ASSERT_TRUE(d.has_value());
    EXPECT_NEAR(*d, c.seconds, 1e-9);
  }
}

TEST(MidiDuration, TakesTheLongestTrack) {
  std::vector<uint8_t> f = Smf({0x60, 0xFF, 0x2F, 0x00});  // half a second
  f[11] = 2;
  // A second track of one second: its end of track 192 ticks in.
  const std::vector<uint8_t> second = {'M', 'T', 'r', 'k', 0, 0, 0, 5, 0x81, 0x40, 0xFF, 0x2F, 0x00};
  f.insert(f.end(), second.begin(), second.end());
  std::optional<double> d = MidiDuration(f.data(), f.size());
  ASSERT_TRUE(d.has_value());
  EXPECT_NEAR(*d, 1.0, 1e-9);
}

TEST(MidiDuration, RefusesWhatIsNoMidiFile) {
  std::vector<uint8_t> wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0};
  std::vector<uint8_t> smpte = Smf({0x60, 0xFF, 0x2F, 0x00}, 0xE728);
  std::vector<uint8_t> no_division = Smf({0x60, 0xFF, 0x2F, 0x00}, 0);
  std::vector<uint8_t> short_header = Smf({});
  short_header.resize(10);
  for (const auto* f : {&wave, &smpte, &no_division, &short_header}) {
    EXPECT_FALSE(MidiDuration(f->data(), f->size()).has_value());
  }
}

}  // namespace
}  // namespace quillo
