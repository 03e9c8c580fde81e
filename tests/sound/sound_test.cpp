// Music through the media commands, and wave sounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// The media commands sent, in order.
std::vector<std::string> Media(const Harness& h) {
  std::vector<std::string> out;
  for (const std::string& line : h.Calls("Media")) {
    std::string c = JsonField(line, "command");
    std::string unescaped;
    // The bounds leave out the quotes that JsonField keeps around the string.
    for (size_t i = 1; i + 1 < c.size(); ++i) {
      // An escape loses its backslash and keeps the character after it, so a doubled backslash
      // becomes one. The length test makes sure that a character is left before the closing quote.
      if (c[i] == '\\' && i + 2 < c.size()) ++i;
      unescaped += c[i];
    }
    out.push_back(unescaped);
  }
  return out;
}

void Play(Harness& h, std::initializer_list<std::string_view> lines, int steps) {
  // The files must exist before Start, and the script is written in the same place for the same
  // reason. Each test then runs as many steps as it needs.
  h.files.Put("a.mid", "MThd");
  h.files.Put("b.wav", test::WaveFile(16));
  h.Script("quill.plt", lines);
  h.Start();
  h.Steps(steps);
}

TEST(Music, ChangeMusicOpensAndPlaysWithNotifyAndTheSameNameDoesNothing) {
  Harness h;
  // The second ChangeMusic names the piece already open and sends nothing. The third stops and
  // closes a.mid before it opens b.wav. The second StopMusic finds no music open and is silent as
  // well.
  Play(h, {"ChangeMusic( a.mid )", "ChangeMusic( a.mid )", "ChangeMusic( b.wav )", "StopMusic", "StopMusic", "end"}, 5);
  EXPECT_EQ(Media(h),
            (std::vector<std::string>{"open .\\a.mid", "play .\\a.mid notify", "stop .\\a.mid", "close .\\a.mid",
                                      "open .\\b.wav", "play .\\b.wav notify", "stop .\\b.wav", "close .\\b.wav"}));
  EXPECT_EQ(h.e.sound.MusicOpen, 0);
  EXPECT_EQ(h.e.sound.MusicName[0], '\0');
}

TEST(Music, WithMusicOffChangeMusicOpensWithoutPlaying) {
  Harness h;
  // The length 8 is given because the literal contains zero bytes, and a plain C string would end
  // at the first one. The file comes to 810 + 8 = 818 bytes.
  h.files.Put("config.qlx", std::string(810, '\0') + std::string("\0\0\0\0\1\0\0\0", 8));
  Play(h, {"ChangeMusic( a.mid )", "end"}, 1);
  EXPECT_EQ(h.e.settings.MusicOn, 0);
  EXPECT_EQ(Media(h), std::vector<std::string>{"open .\\a.mid"});
  // The piece is still open and its name kept, although no play command was sent.
  EXPECT_EQ(h.e.sound.MusicOpen, 1);
  EXPECT_STREQ(h.e.sound.MusicName, "a.mid");
}

TEST(Music, TheEndRestartsItButAStopOrChangeInTheLineBufferDoesNot) {
  Harness h;
  Play(h, {"ChangeMusic( a.mid )", "Wait( 2000 )", "FlushMap", "StopMusic", "end"}, 2);
  // The piece must have played for at least 100 ms, or its end would count as too soon and it
  // would not be started again.
  h.Run(1000);  // played for a while
  h.platform.MusicReachedEnd();
  // The end is only queued until the messages are pumped. The restart then adds a seek and a play
  // to the first open and play, which makes four.
  h.platform.Pump();
  std::vector<std::string> media = Media(h);
  ASSERT_EQ(media.size(), 4u);
  EXPECT_EQ(media[2], "seek .\\a.mid to start");
  EXPECT_EQ(media[3], "play .\\a.mid notify");
  h.Steps(2);  // FlushMap, StopMusic: its close aborts the play, and the notice finds StopMusic in the line
  h.platform.Pump();
  media = Media(h);
  // The four commands so far plus the stop and close of StopMusic make six.
  EXPECT_EQ(media.size(), 6u) << "no seek and play after the stop";
  // The last message handled was the notice, so the count of six was taken after it had arrived.
  EXPECT_EQ(h.Calls("Message").back().find("musicnotify") != std::string::npos, true);
}

TEST(Music, APieceThatEndsAtOnceIsToldOnceAndNotStartedAgain) {
  Harness h;
  Play(h, {"ChangeMusic( a.mid )", "Wait( 5000 )", "PauseMusic", "ContMusic", "Wait( 5000 )", "end"}, 2);
  size_t sent = Media(h).size();
  // The capture covers both early ends, so a second warning would show up in the text.
  testing::internal::CaptureStderr();
  // The music starts in the first step and the second step comes 50 ms later. These 40 ms bring
  // its playing time to 90 ms.
  h.Run(40);
  h.platform.MusicReachedEnd();  // 90 ms after it began
  h.platform.Pump();
  EXPECT_EQ(Media(h).size(), sent) << "no seek and play after an end that came at once";
  EXPECT_EQ(h.Count("MusicTooShort"), 1);

  h.Steps(2);  // PauseMusic, ContMusic: played again, it ends at once again
  // This end comes sooner still. It is counted in the trace, but the error output keeps just the
  // first message with its 90 ms.
  h.Run(10);
  h.platform.MusicReachedEnd();
  h.platform.Pump();
  std::string told = testing::internal::GetCapturedStderr();
  std::vector<std::string> media = Media(h);
  EXPECT_EQ(media.back(), "play a.mid notify");
  EXPECT_EQ(h.Count("MusicTooShort"), 2);
  EXPECT_EQ(told, "quillo: the music " + h.files.Resolve("a.mid") +
                      " ends after 90 ms (less than 100 ms), so it is not played again\n")
      << "once, however often it ends";
  EXPECT_EQ(h.e.sound.MusicOpen, 1) << "the script's music stays as it was";
}

TEST(Music, TheNoticeOfAReplacedPieceStartsNothing) {
  // The close inside ChangeMusic aborts the old play; the notice arrives while
  // the line is still ChangeMusic, so the new music is not disturbed.
  Harness h;
  Play(h, {"ChangeMusic( a.mid )", "ChangeMusic( b.wav )", "end"}, 2);
  h.platform.Pump();
  std::vector<std::string> media = Media(h);
  EXPECT_EQ(media.back(), "play .\\b.wav notify");
  // Open and play, stop and close, then open and play make six. A restart by the old notice would
  // add a seek and a play.
  EXPECT_EQ(media.size(), 6u);
}

TEST(Music, PauseTwiceSendsOneStopAndContinueResumes) {
  Harness h;
  // The second PauseMusic and the second ContMusic send nothing, so five steps leave four
  // commands.
  Play(h, {"ChangeMusic( a.mid )", "PauseMusic", "PauseMusic", "ContMusic", "ContMusic", "end"}, 5);
  EXPECT_EQ(Media(h),
            (std::vector<std::string>{"open .\\a.mid", "play .\\a.mid notify", "stop a.mid", "play a.mid notify"}));
  EXPECT_EQ(h.e.settings.MusicOn, 1);
  EXPECT_EQ(h.platform.PlayingMusic(), std::optional<std::string>("a.mid"))
      << "named without its folder, the same piece";
}

TEST(Waves, VoicesAreTimedByTheirSizeAndComeFromTheVoiceFolder) {
  Harness h;
  // The contents are not a valid wave file, so the delay can come only from the size: 44250 x 4 /
  // 177 = 1000.
  h.files.Put("voice\\v001.SAY", std::string(44250, 'x'));
  h.Script("quill.plt", {"Wave( v001.SAY )", "Wave( v002.SAY )", "Wave( v003.say )", "Wave( door.wav )", "end"});
  h.Start("/voice\\");
  h.Steps(1);
  EXPECT_EQ(h.e.core.AutoDelay, 1000) << "44250 bytes x 4 / 177";
  // The 7 is a marker: if the next step sets the delay, the change shows even when the value is
  // 1000 again.
  h.e.core.AutoDelay = 7;
  h.Steps(1);
  EXPECT_EQ(h.e.core.AutoDelay, 1000) << "a voice that cannot be examined keeps the last size";
  h.e.core.AutoDelay = 7;
  h.Steps(2);
  EXPECT_EQ(h.e.core.AutoDelay, 7) << "lower-case .say and effects leave AutoDelay";
  auto waves = h.Calls("Wave");
  std::vector<std::string> files;
  for (const std::string& w : waves) files.push_back(JsonField(w, "file"));
  // The first two sounds were played before the script's own, so the first voice is at index 2.
  // The voice folder is put before the upper-case .SAY names and not before v003.say or door.wav.
  EXPECT_EQ(files, (std::vector<std::string>{"\"dore.wav\"", "\"keteimae.wav\"", "\"voice\\\\v001.SAY\"",
                                             "\"voice\\\\v002.SAY\"", "\"v003.say\"", "\"door.wav\""}));
  EXPECT_EQ(JsonField(waves[2], "flags"), "1");
}

TEST(Waves, PauseSoundSilencesAndWaveOnlyHoldsTheProgram) {
  Harness h;
  h.files.Put("knock.wav", test::WaveFile(16));  // 64 bytes of 16-bit mono at 8000 Hz: 4 ms
  h.Script("quill.plt",
           {"PauseSound", "Wave( knock.wav )", "WaveOnly( knock.wav )", "ContSound", "WaveOnly( knock.wav )", "end"});
  h.Start();
  // Starting up plays sounds of its own, so the count is taken after Start.
  int before = h.Count("Wave");
  h.Steps(4);
  EXPECT_EQ(h.Count("Wave"), before) << "nothing plays while sounds are off";
  uint64_t t = h.platform.now();
  h.Steps(1);
  // WaveOnly plays with flags 0, where a plain Wave in the test above has 1. The clock check below
  // shows that the step lasts until the sound is over.
  EXPECT_EQ(JsonField(h.Calls("Wave").back(), "flags"), "0");
  EXPECT_EQ(h.platform.now() - t, 50u + 4u) << "the step period, then the sound played through";
}

TEST(Waves, TheVoiceStopsWithThePageExceptInTheSecondScenario) {
  for (int scenario : {0, 1}) {
    Harness h;
    h.files.Put("v.SAY", test::WaveFile(16));
    h.Script("quill.plt", {"Custumup(" + std::to_string(scenario) + ")", "MesWindowCreate( w )",
                           "MesWindowCustum( 0 , 0 , 8 , 8 , 25 , 4 , 0 , 0 , 1 )", "Wave( v.SAY )", "a page", "",
                           "WaitClick", "end"});
    h.Start();
    h.Steps(6);
    ASSERT_EQ(h.e.core.ClickWaiting, 1);
    h.e.core.AutoDelay = 500;  // as a voice would have set it
    int stops = 0;
    // Each comparison adds 1 or 0. Stops made before the click are counted first, so that the
    // difference holds just those the click caused.
    for (const std::string& w : h.Calls("Wave")) stops += w.find("\"stop\":true") != std::string::npos;
    h.Click(5, 5);
    int after = 0;
    for (const std::string& w : h.Calls("Wave")) after += w.find("\"stop\":true") != std::string::npos;
    EXPECT_EQ(after - stops, scenario == 1 ? 0 : 2) << "the click and ClearText each stop it";
  }
}

TEST(Sound, ShutDownStopsTheSoundAndClosesTheMusic) {
  Harness h;
  // The second step runs "end", which shuts the engine down while the music is still open.
  Play(h, {"ChangeMusic( a.mid )", "end"}, 2);
  std::vector<std::string> media = Media(h);
  EXPECT_EQ(media.back(), "close .\\a.mid");
  EXPECT_NE(h.Calls("Wave").back().find("\"stop\":true"), std::string::npos);
}

}  // namespace
}  // namespace quillo
