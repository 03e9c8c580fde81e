// Start-up and shut-down: the configuration file, the first-run sound
// check, the window's look and the order of shut-down.

#include <gtest/gtest.h>

#include <string>

#include "platform/wave_file.h"
#include "resources/menu.h"
#include "shell/config.h"
#include "shell/entry.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// Builds the 818-byte file: five 16-bit end flags from byte 0, five rows of eighty 16-bit look
// flags from byte 10, then two 32-bit settings at 810 and 814. Look flag 79 of row 2 lies at 10 +
// 320 + 158 = 488. Only the low byte of each value is written, so values must fit in one byte, and
// more than five end flags would run into the look flags.
std::string Config(const std::vector<uint16_t>& ends, int look_s, int look_n, int32_t music, int32_t wait) {
  std::string b(818, '\0');
  for (size_t i = 0; i < ends.size(); ++i) b[2 * i] = static_cast<char>(ends[i]);
  b[10 + 160 * look_s + 2 * look_n] = 1;
  b[810] = static_cast<char>(music);
  b[814] = static_cast<char>(wait);
  return b;
}

// The file must be in place before Start, which reads it. Look flag 79 is the last of its row, so
// a wrong row length would put it elsewhere.
TEST(Config, ReadAtStartAndMovesTheCheckMarks) {
  Harness h;
  h.files.Put("config.qlx", Config({1, 0, 1, 0, 0}, 2, 79, 0, 0));
  h.Script("quill.plt", {"end"});
  h.Start();
  EXPECT_EQ(h.e.flag.EndFlags[0], 1);
  EXPECT_EQ(h.e.flag.EndFlags[2], 1);
  EXPECT_EQ(h.e.flag.LookFlags[2][79], 1);
  EXPECT_EQ(h.e.settings.MusicOn, 0);
  EXPECT_EQ(h.e.settings.MsgWait, 0);
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kMusicOff)->checked);
  EXPECT_FALSE(h.platform.FindMenuItem(cmd::kMusicOn)->checked);
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kWaitOff)->checked);
  EXPECT_EQ(h.Count("Wave"), 0) << "no first-run check when the file exists";
}

// The cut at 810 falls just before the two settings. Config wrote 0 for both, so the 1s found are
// the defaults, while look flag 3 of row 4, at byte 656, is still read.
TEST(Config, AShortFileFillsOnlyWhatItHolds) {
  Harness h;
  h.files.Put("config.qlx", Config({1, 1, 1, 1, 1}, 4, 3, 0, 0).substr(0, 810));
  h.Script("quill.plt", {"end"});
  h.Start();
  EXPECT_EQ(h.e.flag.EndFlags[4], 1);
  EXPECT_EQ(h.e.flag.LookFlags[4][3], 1);
  EXPECT_EQ(h.e.settings.MusicOn, 1);
  EXPECT_EQ(h.e.settings.MsgWait, 1);
}

// Custumup(3) picks the row that the next two script lines mark, so end flag 3 lands at byte 6 and
// look flag 7 at 10 + 480 + 14 = 504.
TEST(Config, WrittenAtShutDownWithItsLayoutUnderBaseDir) {
  Harness h;
  h.Script("quill.plt", {"Custumup(3)", "SetEndFlag", "SetLookFlag( 7 )", "end"});
  h.Start("save\\");
  h.Steps(3);
  EXPECT_FALSE(h.files.Get("save/config.qlx").has_value()) << "flags reach the disk only at shut-down";
  // Changed from its default so that the last four bytes show the present setting. MusicOn keeps
  // its 1, stored low byte first.
  h.e.settings.MsgWait = 0;
  // PostClose only queues the message. Shut-down, and with it the writing of the file, happens in
  // Pump.
  h.platform.PostClose();
  h.platform.Pump();
  std::optional<std::string> file = h.files.Get("save/config.qlx");
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->size(), 818u);
  EXPECT_EQ((*file)[6], 1) << "EndFlags[3]";
  EXPECT_EQ((*file)[10 + 160 * 3 + 2 * 7], 1) << "LookFlags[3][7]";
  EXPECT_EQ(file->substr(810, 4), std::string("\1\0\0\0", 4));
  EXPECT_EQ(file->substr(814, 4), std::string("\0\0\0\0", 4));
  EXPECT_EQ(h.Count("MessageBox"), 0) << "shut-down with its timers stopped shows nothing";
}

// The failure shows as a single box over the whole run, start-up included.
TEST(Config, AFileThatCannotBeCreatedIsReported) {
  Harness h;
  h.Script("quill.plt", {"end"});
  h.files.FailWrites("config.qlx");
  h.Start();
  h.platform.PostClose();
  h.platform.Pump();
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"ﾌｧｲﾙ｢config.qlx｣が作成できません。\"");
  EXPECT_EQ(JsonField(boxes[0], "caption"), "\"Error!\"");
  EXPECT_EQ(JsonField(boxes[0], "style"), "48");
}

// The warning needs both halves: the 8-bit dore.wav plays and the 16-bit keteimae.wav does not. If
// neither plays, nothing can be concluded about 16-bit sound, so SoundOn stays 1.
TEST(FirstRun, WarnsWhenOnly8BitSoundPlays) {
  struct Case {
    bool dore, keteimae;
    bool warned;
  };
  const Case kCases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
  for (const Case& c : kCases) {
    Harness h;
    h.Script("quill.plt", {"end"});
    if (c.dore) h.files.Put("dore.wav", test::WaveFile(8));
    if (c.keteimae) h.files.Put("keteimae.wav", test::WaveFile(16));
    h.Start();
    EXPECT_EQ(h.Count("MessageBox"), c.warned ? 1 : 0);
    EXPECT_EQ(h.e.settings.SoundOn, c.warned ? 0 : 1);
    // Both files are tried in each case, even when the first one does not play.
    EXPECT_EQ(h.Count("Wave"), 2);
  }
  Harness broken;  // a file that is not a wave file does not play
  broken.Script("quill.plt", {"end"});
  broken.files.Put("dore.wav", test::WaveFile(8));
  // A damaged file must count as one that does not play, just as a missing one does, so the same
  // warning appears.
  broken.files.Put("keteimae.wav", "RIFF....WAVEjunk");
  broken.Start();
  EXPECT_EQ(JsonField(broken.Calls("MessageBox").at(0), "text"),
            "\"あなたのパソコンの音源は、\\n１６ビットＰＣＭをサポートしていませんので、\\nこのゲームでは一部の音を鳴ら"
            "す事ができません。\"");
}

TEST(WaveFiles, WhatTheMixerCanPlay) {
  std::string good = test::WaveFile(16);
  EXPECT_TRUE(ReadWaveFormat(reinterpret_cast<const uint8_t*>(good.data()), good.size()).has_value());
  struct Case {
    std::string bytes;
    bool playable;
  };
  std::string bad_bits = good;
  // Byte 34 of a plain wave header holds the low byte of the bits per sample, and 12 bits is a
  // depth the reader refuses.
  bad_bits[34] = 12;
  const Case kCases[] = {
      {good.substr(0, 40), false},  // cut before the data chunk
      {good.substr(0, 50), true},   // a cut data chunk plays what it holds
      {"RIFX" + good.substr(4), false}, {bad_bits, false}, {"", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ReadWaveFormat(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()).has_value(), c.playable)
        << c.bytes.size();
  }
}

// Each pair is the screen height and the caption height. The screen must be higher than caption +
// 480: with a caption of 23 the limit is 503, so 504 passes. A height of 65936 keeps only 400 in
// 16 bits and fails.
TEST(Window, TheTallRuleChoosesTheLook) {
  EXPECT_TRUE(IsTallScreen({1000, 23}));
  EXPECT_FALSE(IsTallScreen({503, 23})) << "exactly caption + 480 is not tall";
  EXPECT_TRUE(IsTallScreen({504, 23}));
  EXPECT_FALSE(IsTallScreen({65536 + 400, 23})) << "read as 16 bits";
  // The look is all or nothing: a tall screen gets the caption and the five menus, any other gets
  // neither.
  WindowSpec tall = MainWindowSpec(true);
  EXPECT_TRUE(tall.caption);
  EXPECT_EQ(tall.menu.size(), 5u);
  WindowSpec short_screen = MainWindowSpec(false);
  EXPECT_FALSE(short_screen.caption);
  EXPECT_TRUE(short_screen.menu.empty());
  EXPECT_EQ(test::Sjis("Ｑｕｉｌｌｏ　Ｖｅｒ１．０"), tall.title);
}

TEST(Startup, TheMenuBarStartsWithSaveAndLoadGrayAndTheFontMade) {
  Harness h;
  h.Script("quill.plt", {"end"});
  h.Start();
  for (uint32_t id = 40001; id <= 40010; ++id) EXPECT_TRUE(h.platform.FindMenuItem(id)->grayed) << id;
  EXPECT_FALSE(h.platform.FindMenuItem(cmd::kMusicOn)->grayed);
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kMusicOn)->checked);
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kWaitOn)->checked);
  auto fonts = h.Calls("CreateFont");
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(JsonField(fonts[0], "height"), "16");
  EXPECT_EQ(JsonField(fonts[0], "width"), "8");
  EXPECT_EQ(JsonField(fonts[0], "weight"), "700");
  EXPECT_EQ(JsonField(fonts[0], "face"), "\"標準ゴシック\"");
  EXPECT_EQ(h.e.graphics.hbmp.width, 640);
  EXPECT_EQ(h.e.anim.ResumeRecords.record[4].values[0], 0xFFFF);
  // Shut-down gives back what start-up made: the one font is deleted once, and the bitmap ends up
  // empty.
  h.platform.PostClose();
  h.platform.Pump();
  EXPECT_EQ(h.Count("DeleteFont"), 1);
  EXPECT_TRUE(h.e.graphics.hbmp.empty());
}

// A timer that cannot be stopped is reported by its name, and that must not keep the other one
// from being stopped.
TEST(Shutdown, StopsEveryRunningTimer) {
  Harness h;
  h.Script("quill.plt", {"end"});
  h.Start();
  // The engine's record and the platform's timer are set together, as for a timer really running,
  // so this one stops without a message.
  h.e.anim.KutipakuTimer = 7;
  h.platform.SetTimer(7, 110);
  h.e.staff.SCROLLTIMER = 12;  // recorded as running but stopped behind the engine's back
  h.platform.PostClose();
  h.platform.Pump();
  auto boxes = h.Calls("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(JsonField(boxes[0], "text"), "\"SCROLLTIMERを削除できませんでした。\"");
  EXPECT_EQ(JsonField(boxes[0], "caption"), "\"Ｑｕｉｌｌｏ　Ｖｅｒ１．０\"");
  EXPECT_EQ(h.e.anim.KutipakuTimer, 0);
  EXPECT_FALSE(h.platform.TimerRunning(7));
}

}  // namespace
}  // namespace quillo
