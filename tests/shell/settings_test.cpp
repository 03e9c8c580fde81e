// The settings file of our own beside config.qlx: its round trip, a damaged
// file, the command line's changes, the F1 panel; config.qlx unchanged.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "shell/config.h"
#include "shell/entry.h"
#include "shell/player_settings.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// Each case is compared whole with operator==, so a field lost by either the writer or the parser
// fails the case. Cases four to six vary the members after font: ask_on_close, text_speed and
// menu_bar_hides. auto_advance is false in all of them, because it is not kept in the file.
TEST(SettingsFile, RoundTripsEveryValue) {
  const PlayerSettings kCases[] = {
      PlayerSettings{},
      PlayerSettings{0, 55, 100, 3, true, 2000, 1, false, {}},
      PlayerSettings{100, 0, 7, 0, false, 200, 10, false, {}},
      PlayerSettings{100, 100, 100, 0, false, 200, 5, false, {}, false, 7},
      PlayerSettings{100, 100, 100, 0, false, 200, 5, false, {}, true, 10},
      PlayerSettings{100, 100, 100, 0, true, 200, 5, false, {}, true, 0, false},
  };
  // The written text is printed on a failure, which tells a value that was never written from one
  // that was misread.
  for (const PlayerSettings& s : kCases) {
    std::string text = FormatPlayerSettings(s);
    EXPECT_EQ(ParsePlayerSettings(text), s) << text;
  }
  // The exact text pins key order, indentation and the final newline. Only seven keys stand in a
  // default file; the other settings appear once they differ from their defaults, and auto_speed
  // goes under the key auto_advance_speed.
  EXPECT_EQ(FormatPlayerSettings(PlayerSettings{}),
            "{\n  \"music_volume\": 100,\n  \"voice_volume\": 100,\n  \"effects_volume\": 100,\n"
            "  \"window_scale\": 0,\n  \"fullscreen\": false,\n  \"history_pages\": 200,\n"
            "  \"auto_advance_speed\": 5\n}\n");
}

// The switch is off by default, so its absence has to read back as off.
TEST(SettingsFile, SkipUnreadIsKeptOnlyWhenOn) {
  PlayerSettings on;
  on.skip_unread = true;
  std::string text = FormatPlayerSettings(on);
  EXPECT_NE(text.find("\"skip_unread\": true"), std::string::npos) << text;
  EXPECT_EQ(ParsePlayerSettings(text), on);
  // The bare name is searched for, without quotes or value, so that the key written with false
  // would fail here too.
  EXPECT_EQ(FormatPlayerSettings(PlayerSettings{}).find("skip_unread"), std::string::npos);
  EXPECT_FALSE(ParsePlayerSettings("{\"skip_unread\": 1}").skip_unread) << "a value of the wrong kind";
}

// The opposite of skip_unread: the default is on, so false is the value that must be written and a
// missing key means true.
TEST(SettingsFile, TheArrowsFocusIsKeptOnlyWhenOff) {
  PlayerSettings off;
  off.arrow_focus = false;
  std::string text = FormatPlayerSettings(off);
  EXPECT_NE(text.find("\"arrow_focus\": false"), std::string::npos) << text;
  EXPECT_EQ(ParsePlayerSettings(text), off);
  EXPECT_EQ(FormatPlayerSettings(PlayerSettings{}).find("arrow_focus"), std::string::npos);
  // A number is not taken for a boolean. Were 0 read as false, the switch would go off here; it
  // keeps its default of true.
  EXPECT_TRUE(ParsePlayerSettings("{\"arrow_focus\": 0}").arrow_focus) << "a value of the wrong kind";
}

TEST(SettingsFile, TheLaterSwitchesAreKeptOnlyWhenOn) {
  struct Case {
    const char* key;
    // A pointer to member lets one loop body set and read whichever switch the row names. A
    // further switch that is off by default needs only a row.
    bool PlayerSettings::*field;
  };
  const Case kCases[] = {
      {"whole_scale", &PlayerSettings::whole_scale},
      {"high_contrast", &PlayerSettings::high_contrast},
      {"large_history", &PlayerSettings::large_history},
  };
  for (const Case& c : kCases) {
    PlayerSettings on;
    on.*c.field = true;
    std::string text = FormatPlayerSettings(on);
    EXPECT_NE(text.find(std::string("\"") + c.key + "\": true"), std::string::npos) << text;
    EXPECT_EQ(ParsePlayerSettings(text), on) << c.key;
    EXPECT_EQ(FormatPlayerSettings(PlayerSettings{}).find(c.key), std::string::npos) << c.key;
    // For the first row the text is {"whole_scale": 1}. The call binds tighter than .*, so the
    // member is read from the parsed result.
    EXPECT_FALSE(ParsePlayerSettings(std::string("{\"") + c.key + "\": 1}").*c.field)
        << c.key << ": a value of the wrong kind";
  }
}

// The two switches are written independently: read_voiced_pages is kept even while self_voicing is
// off. The third row also pins their order and that nothing is written between them.
TEST(SettingsFile, SelfVoicingAndItsReadingOfVoicedPagesAreKeptOnlyWhenOn) {
  struct Case {
    bool self_voicing, read_voiced_pages;
    const char* text;  // what the file holds of them
  };
  const Case kCases[] = {
      {true, false, "\"self_voicing\": true"},
      {false, true, "\"read_voiced_pages\": true"},
      {true, true, "\"self_voicing\": true,\n  \"read_voiced_pages\": true"},
  };
  for (const Case& c : kCases) {
    PlayerSettings on;
    on.self_voicing = c.self_voicing;
    on.read_voiced_pages = c.read_voiced_pages;
    std::string text = FormatPlayerSettings(on);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    EXPECT_EQ(ParsePlayerSettings(text), on) << text;
  }
  EXPECT_EQ(FormatPlayerSettings(PlayerSettings{}).find("self_voicing"), std::string::npos);
  EXPECT_EQ(FormatPlayerSettings(PlayerSettings{}).find("read_voiced_pages"), std::string::npos);
  EXPECT_FALSE(ParsePlayerSettings("{\"self_voicing\": 1}").self_voicing) << "a value of the wrong kind";
}

// Sharp text is the default, so only the choice against it is written, and the wrong kind of
// value, 0, must leave it on.
TEST(SettingsFile, PixelTextIsKeptOnlyWhenChosen) {
  PlayerSettings pixel;
  pixel.sharp_text = false;
  std::string text = FormatPlayerSettings(pixel);
  EXPECT_NE(text.find("\"sharp_text\": false"), std::string::npos) << text;
  EXPECT_EQ(ParsePlayerSettings(text), pixel);
  EXPECT_EQ(FormatPlayerSettings(PlayerSettings{}).find("sharp_text"), std::string::npos);
  EXPECT_TRUE(ParsePlayerSettings("{\"sharp_text\": 0}").sharp_text) << "a value of the wrong kind";
}

// Damage counts at two levels. Text that is not a complete JSON object gives all the defaults,
// even where a good value came before the break; inside a whole object, a bad value costs only its
// own setting.
TEST(SettingsFile, ADamagedFileFallsBackToTheDefaults) {
  struct Case {
    const char* text;
    PlayerSettings expected;
  };
  // Only the music volume differs from the defaults, so comparing whole records shows that a bad
  // neighbour neither spoils the 30 nor leaves a trace. With effects_volume 101 and history_pages
  // 10, the result is still 100 and 200.
  PlayerSettings quiet;
  quiet.music_volume = 30;
  const Case kCases[] = {
      {"", PlayerSettings{}},
      {"{\"music_volume\": 30,", PlayerSettings{}},                                       // cut short
      {"\x89PNG\r\n\x1a\n\x00\x00", PlayerSettings{}},                                    // something else altogether
      {"[30, 40]", PlayerSettings{}},                                                     // JSON, but no object
      {"{\"music_volume\": 30}", quiet},                                                  // the rest left out
      {"{\"music_volume\": 30, \"voice_volume\": \"loud\"}", quiet},                      // a value of the wrong kind
      {"{\"music_volume\": 30, \"effects_volume\": 101, \"history_pages\": 10}", quiet},  // out of range
      {"{\"music_volume\": 30, \"fullscreen\": 1, \"window_scale\": -2}", quiet},
      {"{\"music_volume\": 30, \"what\": {\"is\": \"this\"}}", quiet},  // keys of later versions
  };
  for (const Case& c : kCases) EXPECT_EQ(ParsePlayerSettings(c.text), c.expected) << c.text;
}

TEST(SettingsFile, StartUpReadsItAndAppliesItAndADamagedOneIsReplacedByTheDefaults) {
  {
    Harness h;
    h.files.Put("quill.plt", "WaitClick\r\n");
    // The file has to be in place before Start, which reads it.
    h.files.Put(kSettingsFileName, FormatPlayerSettings(PlayerSettings{40, 50, 60, 2, false, 500, 8, false, {}}));
    h.Start();
    EXPECT_EQ(h.e.settings.player.music_volume, 40);
    EXPECT_EQ(h.e.settings.player.history_pages, 500);
    // All the values reach the platform in one call, not one call for each setting.
    std::vector<std::string> applied = h.Calls("Settings");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(JsonField(applied[0], "voice_volume"), "50");
    EXPECT_EQ(JsonField(applied[0], "window_scale"), "2");
    EXPECT_EQ(h.Count("Write"), 0) << "a file as it should be is left alone";
  }
  {
    Harness h;
    h.files.Put("quill.plt", "WaitClick\r\n");
    // The closing brace is missing, so the 4 is not rescued: start-up takes the defaults and
    // writes them over the damaged text.
    h.files.Put(kSettingsFileName, "{\"music_volume\": 4");
    h.Start();
    EXPECT_EQ(h.e.settings.player, PlayerSettings{});
    EXPECT_EQ(h.Count("Settings"), 0) << "the defaults are what the platform has";
    EXPECT_EQ(*h.files.Get(kSettingsFileName), FormatPlayerSettings(PlayerSettings{})) << "written whole again";
  }
  {
    Harness h;
    h.files.Put("quill.plt", "WaitClick\r\n");
    h.Start();
    EXPECT_FALSE(h.files.Get(kSettingsFileName)) << "a first start with the defaults leaves no file";
  }
}

TEST(SettingsFile, TheCommandLineChangesAreKeptBesideConfigQlx) {
  Harness h;
  h.files.Put("quill.plt", "WaitClick\r\n");
  h.files.Put("save/" + std::string(kSettingsFileName),
              FormatPlayerSettings(PlayerSettings{40, 50, 60, 2, false, 500, 8, false, {}}));
  // Only the members set here replace what the file holds: 90 for 40 and fullscreen for windowed.
  // The rest of the file's values must survive into expected.
  SettingChanges changes;
  changes.music_volume = 90;
  changes.fullscreen = true;
  // Called directly, to pass the folder prefix and the changes. The prefix is joined to the file
  // name as it stands, so it carries its own slash.
  OpenMainWindow(h.e, "save/", changes);
  h.platform.Pump();
  PlayerSettings expected{90, 50, 60, 2, true, 500, 8, false, {}};
  EXPECT_EQ(h.e.settings.player, expected);
  EXPECT_EQ(*h.files.Get("save/" + std::string(kSettingsFileName)), FormatPlayerSettings(expected));
  EXPECT_FALSE(h.files.Get(kSettingsFileName)) << "beside the configuration file, under the folder prefix";
}

TEST(SettingsPanel, F1OpensItAndWhatThePlayerChangesAppliesAtOnceAndIsKept) {
  Harness h;
  h.Script("quill.plt", {"SetMode( PLAY )", "page", "", "WaitClick"});
  h.Start();
  h.Steps(10);
  PlayerSettings chosen{20, 30, 40, 1, false, 250, 9, true, {}};
  // The panel's answer is queued before the key that opens the panel.
  h.platform.QueueSettings(chosen);
  h.Key(vk::kF1);
  EXPECT_EQ(h.Count("SettingsPanel"), 1);
  EXPECT_EQ(std::string(h.e.shell.KeyTrail).back(), 'p')
      << "F1 (0x70) counts toward the typed letters, as every key did";
  EXPECT_EQ(h.e.core.AutoAdvance, 1) << "auto-advance switched on in the panel";
  EXPECT_EQ(h.e.settings.player.history_pages, 250);
  EXPECT_EQ(JsonField(h.Calls("Settings").back(), "music_volume"), "20");
  chosen.auto_advance = false;  // not kept: each start begins without it
  EXPECT_EQ(*h.files.Get(kSettingsFileName), FormatPlayerSettings(chosen));
  // The panel's defaults change nothing.
  int writes = h.Count("Write");
  h.Key(vk::kF1);
  // Closing the panel with nothing changed must not write the file again.
  EXPECT_EQ(h.Count("Write"), writes);
}

// A settings file that cannot be written: the settings hold for this run,
// and the player is told so once, however often they change.
TEST(SettingsFile, ASettingThatCannotBeKeptIsSaidOncePerRun) {
  Harness h;
  // Set before the window opens, because the command line's change already makes start-up write
  // the file.
  h.files.FailWrites(kSettingsFileName);
  h.Script("quill.plt", {"SetMode( PLAY )", "page", "", "WaitClick"});
  std::ostringstream said;
  // Everything sent to std::cerr from here on lands in said. No ASSERT stands in this body before
  // the buffer is put back, since its early return would skip that.
  std::streambuf* old = std::cerr.rdbuf(said.rdbuf());
  SettingChanges changes;
  changes.music_volume = 70;
  OpenMainWindow(h.e, "", changes);
  h.platform.Pump();
  h.Steps(10);
  for (int volume : {20, 30, 40}) {
    // Starting from the settings in force, each round changes the voice volume alone, so each F1
    // brings a new value to keep and another write that fails.
    PlayerSettings chosen = h.e.settings.player;
    chosen.voice_volume = volume;
    h.platform.QueueSettings(chosen);
    h.Key(vk::kF1);
  }
  // said dies with this test, so std::cerr must have its own buffer back before then.
  std::cerr.rdbuf(old);
  EXPECT_EQ(h.e.settings.player.voice_volume, 40) << "the settings hold for this run";
  EXPECT_EQ(said.str(), "quillo: cannot write quillo-settings.json: the settings hold for this run only\n");
  EXPECT_EQ(h.Count("SettingsNotKept"), 1);
}

TEST(SettingsFile, ConfigQlxStaysByteExact) {
  Harness h;
  h.files.Put("quill.plt", "WaitClick\r\n");
  // These values lie far from the defaults, so that any of them leaking into config.qlx would
  // show.
  h.files.Put(kSettingsFileName, FormatPlayerSettings(PlayerSettings{10, 10, 10, 2, true, 300, 3, false, {}}));
  h.Start();
  h.e.flag.EndFlags[2] = 1;
  h.platform.SendClose();
  std::optional<std::string> config = h.files.Get(kConfigName);
  // The optional must hold a value before the lines below dereference it.
  ASSERT_TRUE(config);
  ASSERT_EQ(config->size(), kConfigSize);
  // All bytes but the three set below must be zero. MusicOn stays 1 although the music volume is
  // 10: the volume does not touch the old switch.
  std::string expected(kConfigSize, '\0');
  expected[4] = 1;    // EndFlags[2]
  expected[810] = 1;  // MusicOn
  expected[814] = 1;  // MsgWait
  EXPECT_EQ(*config, expected);
}

}  // namespace
}  // namespace quillo
