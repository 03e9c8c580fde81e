// Self-voicing: what a player who cannot see the window hears, as the
// headless trace's Speak notes give it, and V that turns it on and off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "graphics/x256.h"
#include "message/text_display.h"
#include "platform/message.h"
#include "resources/menu.h"
#include "screens/name_input.h"
#include "shell/menus.h"
#include "support/framed_story.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

constexpr char kVoicingOn[] = "{\"self_voicing\": true}";

// What was said and stopped, in order: the text of each Speak ("|" for a
// line break), "-" for each SpeakStop.
std::vector<std::string> Heard(const Harness& h) {
  // Each trace entry is looked at once and in order, so the result can be compared whole with an
  // expected list. Entries of other calls add nothing.
  std::vector<std::string> out;
  for (const std::string& line : h.trace.lines()) {
    std::string call = JsonField(line, "call");
    if (call == "\"SpeakStop\"") out.push_back("-");
    if (call != "\"Speak\"") continue;
    std::string text = JsonField(line, "text");
    // JsonField leaves the quotes on a string, so the first and last characters are cut off.
    text = text.substr(1, text.size() - 2);
    // The trace writes a line break as a backslash and an n. Each such pair becomes one "|", so a
    // page of two lines reads "first|second". The search starts afresh after each replacement and
    // ends when no pair is left.
    for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "|");
    out.push_back(text);
  }
  return out;
}

void Move(Harness& h, int x, int y) { h.Input(MsgKind::MouseMove, 0, PackPoint(x, y)); }

// A picture of w x h in one colour.
std::string Solid(int w, int h) {
  // The palette has one colour and the pixels are all zero, so every pixel uses that entry.
  std::vector<uint8_t> file =
      EncodeX256(w, h, {0x10, 0x20, 0x30}, std::vector<uint8_t>(static_cast<size_t>(w * h)), true);
  return std::string(file.begin(), file.end());
}

// A picture-menu entry line with its fields in their columns.
std::string Entry(int left, int top, int right, int bottom, std::string_view label, std::string_view text) {
  char box[40];
  // With numbers of up to three digits the box takes 5 + 7 + 3 + 7 + 2 = 24 columns.
  std::snprintf(box, sizeof box, "     %3d,%3d - %3d,%3d  ", left, top, right, bottom);
  std::string line = box;
  line += std::string(label).substr(0, 8);
  // A label of 8 characters ends at column 32, so the padding to 33 leaves one blank before the
  // text. A shorter label is filled out too, which keeps the text in the same column.
  line.resize(33, ' ');
  return line + std::string(text);
}

// A story of two framed pages, the second with the hero's name in it, then
// a picture menu of two entries.
const std::vector<std::string> kStory = {"一ページ目の一行目",
                                         "二行目",
                                         "",
                                         "WaitClick",
                                         "＠＠＠は歩いた。",
                                         "",
                                         "WaitClick",
                                         "menu(0000FF,000000,FF0000,000000)",
                                         Entry(100, 100, 300, 150, "ONE_____", "右へ行く"),
                                         Entry(100, 200, 300, 250, "TWO_____", "左へ行く"),
                                         "}",
                                         ":ONE_____",
                                         "end",
                                         ":TWO_____",
                                         "end"};

TEST(SelfVoicing, ReadsEachPageAsDrawnAndStopsWhenThePageGoes) {
  Harness h;
  // The settings file has to be there before PlayFramed starts the engine. The expected list then
  // opens with the notice that voicing is on.
  h.files.Put("quillo-settings.json", kVoicingOn);
  // The name goes in as Shift-JIS before the story runs. The second page is then heard with the
  // name where the script has ＠＠＠.
  SetHeroName(h.e, test::Sjis("暁"));
  test::PlayFramed(h, kStory);
  test::ClickThrough(h, 1);
  EXPECT_EQ(Heard(h), (std::vector<std::string>{"読み上げ、オン", "一ページ目の一行目|二行目", "-", "暁は歩いた。"}));
}

TEST(SelfVoicing, GoingBackReadsThePageThatStandsAgain) {
  Harness h;
  h.files.Put("quillo-settings.json", kVoicingOn);
  test::PlayFramed(h, test::NumberedPages(2));
  test::ClickThrough(h, 1);
  // The expected list has no "-" between "page 2" and the second "page 1": going back speaks the
  // earlier page without a stop entry first.
  h.Key(vk::kPrior);
  EXPECT_EQ(Heard(h), (std::vector<std::string>{"読み上げ、オン", "page 1", "-", "page 2", "page 1"}));
}

TEST(SelfVoicing, ReadsAChoiceEntryWhenThePointerReachesIt) {
  Harness h;
  h.files.Put("quillo-settings.json", kVoicingOn);
  test::PlayFramed(h, kStory);
  // Two clicks pass the two WaitClick lines and bring the story to its menu, which the next check
  // confirms before the pointer is moved.
  test::ClickThrough(h, 2);
  ASSERT_NE(h.e.choice.MenuCount, 0);
  // The notice and both pages have been spoken by now. Their count lets the comparison start at
  // the menu's own readings.
  size_t before = Heard(h).size();
  // The hot spot lies 15 right and 8 down of the pointer.
  for (auto [x, y] : {std::pair{150, 110}, {160, 115}, {150, 210}, {10, 10}, {150, 110}}) Move(h, x, y);
  std::vector<std::string> heard = Heard(h);
  EXPECT_EQ(std::vector<std::string>(heard.begin() + static_cast<std::ptrdiff_t>(before), heard.end()),
            (std::vector<std::string>{"右へ行く", "左へ行く", "右へ行く"}));
}

TEST(SelfVoicing, APageWithItsOwnVoiceIsReadOnlyWhenThePlayerAsks) {
  struct Case {
    const char* settings;
    std::vector<std::string> heard;
  };
  // In the first case the voiced page is skipped, and no "-" appears when it goes because nothing
  // was being read. In the second case it is read and then stopped like any other page.
  const Case kCases[] = {
      {kVoicingOn, {"読み上げ、オン", "声のない頁"}},
      {"{\"self_voicing\": true, \"read_voiced_pages\": true}", {"読み上げ、オン", "声のある頁", "-", "声のない頁"}},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.files.Put("quillo-settings.json", c.settings);
    h.files.Put("v1.SAY", test::WaveFile(8, 800));
    test::PlayFramed(h, {"Wave( v1.SAY )", "声のある頁", "", "WaitClick", "声のない頁", "", "WaitClick"});
    test::ClickThrough(h, 1);
    EXPECT_EQ(Heard(h), c.heard) << c.settings;
  }
}

TEST(SelfVoicing, AMessageBoxIsReadWithItsButtons) {
  struct Case {
    uint32_t style;
    const char* heard;
  };
  // The buttons follow the text in order, one line each. The icon flags add nothing to what is
  // heard.
  const Case kCases[] = {
      {mb::kOk | mb::kIconWarning, "保存しました|ＯＫ"},
      {mb::kYesNo | mb::kIconQuestion, "保存しました|はい|いいえ"},
  };
  for (const Case& c : kCases) {
    Harness h;
    // The setting is changed directly and Start is not called, so no notice that voicing is on
    // comes before the box's text.
    h.e.settings.player.self_voicing = true;
    ShowMessage(h.e, test::Sjis("保存しました"), "quillo", c.style);
    EXPECT_EQ(Heard(h), std::vector<std::string>{c.heard}) << c.style;
  }
}

TEST(SelfVoicing, AMenuCommandSaysItsItem) {
  Harness h;
  h.e.settings.player.self_voicing = true;
  MenuCommand(h.e, cmd::kMusicOff);
  EXPECT_EQ(Heard(h), std::vector<std::string>{"音楽設定|ＯＦＦ"});
}

TEST(SelfVoicing, VTurnsItOnAndOffAndTheSettingsFileKeepsIt) {
  Harness h;
  test::PlayFramed(h, {"一ページ目", "", "WaitClick", "二ページ目", "", "WaitClick", "三ページ目", "", "WaitClick"});
  // The page already stands when V is pressed, so the notice and the page come as one Speak with a
  // line break between them.
  h.Key('V');
  EXPECT_EQ(h.files.Get("quillo-settings.json").value_or("").find("\"self_voicing\": true") != std::string::npos, true);
  test::ClickThrough(h, 1);
  // Turning it off stops the second page, which gives the last "-". The third page then appears
  // without any entry.
  h.Key('V');
  // Off is stored by leaving the setting out, not by writing false, so the name itself must be
  // missing.
  EXPECT_EQ(h.files.Get("quillo-settings.json").value_or("").find("self_voicing"), std::string::npos);
  test::ClickThrough(h, 1);
  EXPECT_EQ(Heard(h), (std::vector<std::string>{"読み上げ、オン|一ページ目", "-", "二ページ目", "-"}));
  // The platform's own menus and dialogs follow it.
  std::vector<std::string> switched;
  for (const std::string& line : h.Calls("SelfVoicing")) switched.push_back(JsonField(line, "on"));
  EXPECT_EQ(switched, (std::vector<std::string>{"true", "false"}));
  // V counts toward the typed letters as every letter does.
  EXPECT_EQ(std::string(h.e.shell.KeyTrail).substr(3), "vv");
}

TEST(SelfVoicing, TheSettingsPanelTurnsItOn) {
  Harness h;
  test::PlayFramed(h, {"一ページ目", "", "WaitClick", "二ページ目", "", "WaitClick"});
  PlayerSettings s = h.e.settings.player;
  s.self_voicing = true;
  // The panel's answer must be queued before F1, because Key delivers its input at once.
  h.platform.QueueSettings(s);
  h.Key(vk::kF1);
  test::ClickThrough(h, 1);
  EXPECT_EQ(Heard(h), (std::vector<std::string>{"読み上げ、オン|一ページ目", "-", "二ページ目"}));
  EXPECT_NE(h.files.Get("quillo-settings.json").value_or("").find("\"self_voicing\": true"), std::string::npos);
}

TEST(SelfVoicing, NothingIsSaidOrStoppedWhileItIsOff) {
  Harness h;
  test::PlayFramed(h, kStory);
  // This goes through pages, menu entries, a message box and a menu command, which all speak in
  // the tests above once the setting is on.
  test::ClickThrough(h, 2);
  for (auto [x, y] : {std::pair{150, 110}, {150, 210}}) Move(h, x, y);
  ShowMessage(h.e, "text", "quillo", mb::kYesNo);
  MenuCommand(h.e, cmd::kMusicOff);
  EXPECT_EQ(h.Count("Speak"), 0);
  EXPECT_EQ(h.Count("SpeakStop"), 0);
}

// The kana screen's cell (block 1, column c, row r) centre.
std::pair<int, int> Cell(int column, int row) {
  const KanaBlock& b = KanaBlockAt(1);
  return {b.left + kCellWidth * column + 12, b.top + kCellHeight * row + 12};
}

TEST(SelfVoicing, TheNameInputReadsTheCharacterReachedAndTheOneTyped) {
  Harness h;
  h.files.Put("quillo-settings.json", kVoicingOn);
  h.files.Put("moji.bmp", Solid(640, 480));
  h.files.Put("ber.bmp", Solid(24, 4));
  h.files.Put("quill.plt", test::ScriptText({"InputName", "end"}));
  h.Start();
  h.Steps(100);
  // The moves below aim at this screen's cells, so they would mean nothing in another mode.
  ASSERT_EQ(h.e.core.EngineMode, mode::kNameInput);
  auto [ax, ay] = Cell(0, 0);  // あ
  auto [ix, iy] = Cell(1, 0);  // い
  Move(h, ax, ay);
  Move(h, ax + 1, ay);  // still あ: not said again
  Move(h, ix, iy);
  // Click sends a move to the same cell first, which is silent because い has already been reached.
  // The second い comes from the character being typed.
  h.Click(ix, iy);
  Move(h, 30, 410);  // the delete button
  std::vector<std::string> heard = Heard(h);
  // Taking the last four entries needs at least four. Whatever was said before them is not
  // compared.
  ASSERT_GE(heard.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(heard.end() - 4, heard.end()),
            (std::vector<std::string>{"あ", "い", "い", "一字消す"}));
}

TEST(SelfVoicing, TheTitleReadsEachButtonThePointerReaches) {
  Harness h;
  h.files.Put("quillo-settings.json", kVoicingOn);
  h.files.Put("mmenu4.bmp", Solid(640, 480));
  h.files.Put("quill.plt", test::ScriptText({"SetMode( MMENU )", "MainMenu", "end"}));
  h.Start();
  h.Steps(100);
  ASSERT_EQ(h.e.core.EngineMode, mode::kMainMenu);
  // 120 and 130 fall on the same button, 240 on the second, 10 on none and 350 on the third, so
  // five moves give three readings.
  for (int y : {120, 130, 240, 10, 350}) Move(h, 320, y);
  std::vector<std::string> heard = Heard(h);
  // The first entry is skipped below, and stepping past it is valid only if the list is not empty.
  ASSERT_GE(heard.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(heard.begin() + 1, heard.end()),
            (std::vector<std::string>{"はじめから", "つづきから", "おまけ"}));
}

}  // namespace
}  // namespace quillo
