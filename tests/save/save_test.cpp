// The five save slots: the file byte for byte against the layout table, the
// load's rebuilt scene, the refusals and questions, the missing-slot
// messages and damaged files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/x256.h"
#include "resources/menu.h"
#include "save/save_slots.h"
#include "shell/state_dump.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;
using test::Sjis;

// ---- the save file as its layout table gives it, built here field by field

constexpr size_t kSize = 6042;

std::string Le(uint64_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// A name in its field: the bytes, then zeros.
std::string Name(std::string_view text, size_t field) {
  std::string out(text);
  out.resize(field, '\0');
  return out;
}

struct Slot {
  std::string name;
  int32_t placed = 0, paletteMode = 0;
  int16_t destX = 0, destY = 0, srcX = 0, srcY = 0, width = 0, height = 0;
};

// Everything a save file holds, as a game would have it.
struct Game {
  int32_t scenario = 0;
  int32_t resume_offset = 0;
  int32_t flags2[20] = {};
  std::string script = "quill.plt";
  Slot slots[10];
  uint16_t resume[5][9] = {{0xFFFF}, {0xFFFF}, {0xFFFF}, {0xFFFF}, {0xFFFF}};
  int32_t markers[5] = {};
  uint16_t loop_state = 0;
  std::string loop_frames[10];
  int32_t loop_active = 0;
  uint16_t loop_pos_y = 0, loop_count = 0;
  std::string window;
  uint16_t custum[9] = {};
  std::string music;
  std::string hero = Sjis("暁");
  uint32_t text_colour = 0xFFFFFF;
  uint16_t draw_speed = 0;
};

// The file of a game, from the layout table: offset, size, content.
std::string SaveFile(const Game& g) {
  std::string f(kSize, '\x00');
  auto put = [&f](size_t offset, const std::string& bytes) {
    ASSERT_LE(offset + bytes.size(), kSize);
    f.replace(offset, bytes.size(), bytes);
  };
  put(0, Le(static_cast<uint32_t>(g.scenario), 4));
  put(4, Le(static_cast<uint32_t>(g.resume_offset), 4));
  for (int i = 0; i < 20; ++i) put(8 + 4 * i, Le(static_cast<uint32_t>(g.flags2[i]), 4));
  put(88, Name(g.script, 40));
  for (int i = 0; i < 10; ++i) {
    const Slot& s = g.slots[i];
    size_t at = 128 + 280 * static_cast<size_t>(i);
    put(at, Name(s.name, 260));
    put(at + 260, Le(static_cast<uint32_t>(s.placed), 4));
    put(at + 264, Le(static_cast<uint32_t>(s.paletteMode), 4));
    int16_t values[6] = {s.destX, s.destY, s.srcX, s.srcY, s.width, s.height};
    for (int k = 0; k < 6; ++k) put(at + 268 + 2 * static_cast<size_t>(k), Le(static_cast<uint16_t>(values[k]), 2));
  }
  for (int r = 0; r < 5; ++r) {
    size_t at = 2928 + 24 * static_cast<size_t>(r);
    for (int k = 0; k < 9; ++k) put(at + 2 * static_cast<size_t>(k), Le(g.resume[r][k], 2));
    put(at + 20, Le(static_cast<uint32_t>(g.markers[r]), 4));
  }
  put(3108, Le(g.loop_state, 2));
  for (int i = 0; i < 10; ++i) put(3108 + 2 + 256 * static_cast<size_t>(i), Name(g.loop_frames[i], 256));
  put(3108 + 2560, Le(static_cast<uint32_t>(g.loop_active), 4));  // over the first LoopAnime value
  put(3108 + 2564, Le(g.loop_pos_y, 2));
  put(3108 + 2566, Le(g.loop_count, 2));
  put(5676, Name(g.window, 256));
  for (int k = 0; k < 9; ++k) put(5676 + 256 + 2 * static_cast<size_t>(k), Le(g.custum[k], 2));
  put(5956, Name(g.music, 40));
  put(5996, Name(g.hero, 40));
  put(6036, Le(g.text_colour, 4));
  put(6040, Le(g.draw_speed, 2));
  return f;
}

// A picture of w x h in one colour (r, g, b).
std::string Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> file = EncodeX256(w, h, {r, g, b}, std::vector<uint8_t>(static_cast<size_t>(w * h), 0), true);
  return std::string(file.begin(), file.end());
}

// The first message box's text, caption and style.
struct Box {
  std::string text, caption, style;
};
Box BoxAt(const Harness& h, size_t i) {
  std::vector<std::string> boxes = h.Calls("MessageBox");
  if (i >= boxes.size()) return {"<none>", "", ""};
  return {JsonField(boxes[i], "text"), JsonField(boxes[i], "caption"), JsonField(boxes[i], "style")};
}
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// ---- a scene to save: the story of trap.plt waiting for its click

const std::vector<std::string> kSceneLines = {
    "Custumup(0)",
    "SetMode( PLAY )",
    "DrawSw( 0 )",
    "LoadPutBMP( HALL , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )",
    "LoadBMP( GHOST , 1 , 0 )",
    "PutBMP(1,100,120,  0,  0, 63, 63)",
    "MesWindowCreate( trap )",
    "MesWindowCustum( 96 , 360 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )",
    "ChangeMusic( hall.wav )",
    "SetFlag2( 3 , 7 )",
    "SetFlag2( 19 , -5 )",
    "SetFlag2( 20 , 9 )",
    "SetDrawSpeed(2)",
    "SetFlag( 4 )",
    "SetFontColor(A0E0FF)",
    "＠＠＠は扉を開けた。",
    "",
    "WaitClick",
    "次の頁。",
    "",
    "WaitClick",
};

std::string SceneScript() {
  std::string text;
  for (const std::string& l : kSceneLines) text += Sjis(l) + "\r\n";
  return text;
}

int32_t OffsetOf(const std::string& script, std::string_view utf8_line) {
  return static_cast<int32_t>(script.find(Sjis(utf8_line)));
}

void PutPictures(Harness& h) {
  h.Put("trap\\HALL.BMP", Solid(640, 480, 0x20, 0x10, 0x00));
  h.Put("trap\\GHOST.BMP", Solid(128, 64, 0xE0, 0xE0, 0xFF));
}

// Plays the scene up to its first click wait.
void PlayScene(Harness& h) {
  h.Put("quill.plt", SceneScript());
  PutPictures(h);
  h.Start();
  h.Steps(static_cast<int>(kSceneLines.size()));
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
}

// The game the scene is when it waits for its first click.
Game SceneGame() {
  Game g;
  g.resume_offset = OffsetOf(SceneScript(), "＠＠＠は扉を開けた。");
  g.flags2[3] = 7;
  g.flags2[19] = -5;
  g.slots[0] = Slot{"HALL.BMP", 1, 1, 0, 0, 0, 0, 640, 480};
  g.slots[1] = Slot{"GHOST.BMP", 1, 0, 100, 120, 0, 0, 64, 64};
  g.window = "trap.bmp";
  uint16_t custum[9] = {96, 360, 24, 14, 25, 4, 0, 4, 2};
  std::memcpy(g.custum, custum, sizeof custum);
  g.music = "hall.wav";
  g.text_colour = 0xFFE0A0;  // A0E0FF as 0xBBGGRR
  g.draw_speed = 2;
  return g;
}

void SaveFromPopup(Harness& h, uint32_t id) {
  h.platform.QueueChoice(id);
  h.platform.QueueAnswer(mb::kIdYes);
  h.RightClick(300, 200);
}

TEST(SaveFile, IsTheLayoutTableByteForByte) {
  Harness h;
  PlayScene(h);
  // The two animation blocks, carried as they stand; a running LoopAnime
  // stores 1 over the record's byte 2560.
  h.e.anim.ResumeRecords.record[4].values[0] = 2;
  h.e.anim.ResumeRecords.record[4].marker = 0xFFFF;
  std::strcpy(h.e.anim.Loop.frameNames[0], "F0.BMP");
  h.e.anim.Loop.posX = 0x1234;
  h.e.anim.Loop.posY = 77;
  h.e.anim.Loop.frameCount = 1;
  h.e.anim.LoopActive = 1;
  SaveFromPopup(h, cmd::kSave1 + 2);
  std::optional<std::string> file = h.files.Get("savedata.002");
  ASSERT_TRUE(file.has_value());
  Game g = SceneGame();
  g.resume[4][0] = 2;
  g.markers[4] = 0xFFFF;
  g.loop_frames[0] = "F0.BMP";
  g.loop_active = 1;
  g.loop_pos_y = 77;
  g.loop_count = 1;
  std::string expected = SaveFile(g);
  ASSERT_EQ(file->size(), kSize);
  for (size_t i = 0; i < kSize; ++i) {
    if ((*file)[i] != expected[i]) {
      ADD_FAILURE() << "first difference at byte " << i;
      break;
    }
  }
  EXPECT_EQ(h.e.anim.Loop.posX, 0x1234) << "the save changes no engine state";
  EXPECT_EQ(h.e.core.EngineMode, mode::kPopup) << "after a save the pop-up's mode lasts until the next click";
  EXPECT_EQ(h.Calls("MessageBox").size(), 1u) << "no message on success";
}

TEST(SaveFile, ASaveChangesNoEngineState) {
  Harness h;
  PlayScene(h);
  std::string before = DumpState(h.e);
  h.platform.QueueAnswer(mb::kIdYes);
  SaveCommand(h.e, 0);
  EXPECT_TRUE(h.files.Get("savedata.000").has_value());
  EXPECT_EQ(DumpState(h.e), before);
}

TEST(SaveFile, GoesUnderTheFolderPrefix) {
  Harness h;
  h.files.Put("quill.plt", SceneScript());
  PutPictures(h);
  h.Start("saves/");
  h.Steps(static_cast<int>(kSceneLines.size()));
  SaveFromPopup(h, cmd::kSave1 + 4);
  EXPECT_TRUE(h.files.Get("saves/savedata.004").has_value());
  EXPECT_EQ(SlotFileName(h.e, 4), "saves/savedata.004");
}

// Loading a file and saving it again writes the same bytes.
TEST(LoadSlot, LoadThenSaveGivesIdenticalBytes) {
  Game g = SceneGame();
  g.resume[0][0] = 3;  // as if StartKutipaku had run
  g.resume[0][8] = 44;
  g.loop_state = 1;
  g.loop_frames[3] = "F3.BMP";
  g.loop_count = 4;
  g.hero = Sjis("花子");
  const std::string script = test::ScriptText({"SetMode( PLAY )", "LoopTilClick", "}"});
  g.resume_offset = static_cast<int32_t>(script.find("LoopTilClick"));  // a line of the script it names
  std::string file = SaveFile(g);
  Harness h;
  h.Put("quill.plt", script);
  h.files.Put("savedata.000", file);
  PutPictures(h);
  h.Start();
  h.Steps(2);
  h.platform.QueueAnswer(mb::kIdYes);
  LoadSlot(h.e, 0);
  ASSERT_EQ(h.e.core.EngineMode, mode::kPlay);
  h.platform.QueueAnswer(mb::kIdYes);
  SaveCommand(h.e, 1);
  EXPECT_EQ(h.files.Get("savedata.001"), file);
}

// A file as the old engine wrote it, saved while a LoopAnime ran: it loads,
// and the game resumes at its saved line with its window, music, name,
// colour and speed.
TEST(LoadSlot, AnOldEnginesFileLoadsAndResumesAtTheSavedLine) {
  std::string trap = test::ScriptText({":START___", "SetMode( PLAY )", "最初の頁。", "", "WaitClick",
                                       "＠＠＠は扉を開けた。", "", "WaitClick", "SetFlag( 7 )"});
  Game g;
  g.scenario = 0;
  g.script = "trap.plt";
  g.resume_offset = static_cast<int32_t>(trap.find(Sjis("＠＠＠")));
  for (int i = 0; i < 20; ++i) g.flags2[i] = i * 3;
  g.slots[0] = Slot{"HALL.BMP", 1, 1, 0, 0, 0, 0, 640, 480};
  g.slots[3] = Slot{"GHOST.BMP", 0, 0, 5, 6, 7, 8, 9, 10};
  g.loop_state = 1;
  g.loop_frames[0] = "F0.BMP";
  g.loop_active = 1;
  g.loop_count = 1;
  g.window = "trap.bmp";
  uint16_t custum[9] = {40, 384, 20, 12, 30, 3, 0, 4, 2};
  std::memcpy(g.custum, custum, sizeof custum);
  g.music = "hall.wav";
  g.hero = Sjis("太郎");
  g.text_colour = 0x00FF00;
  g.draw_speed = 3;

  Harness h;
  h.Script("quill.plt", {"SetMode( PLAY )", "SetFlag( 2 )", "SetFlag2( 40 , 6 )", "ChangeMusic( title.mid )", "a page",
                         "", "WaitClick"});
  h.files.Put("trap.plt", trap);
  h.files.Put("savedata.001", SaveFile(g));
  PutPictures(h);
  h.Start();
  h.Steps(6);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
  h.platform.QueueChoice(cmd::kLoad1 + 1);
  h.platform.QueueAnswer(mb::kIdYes);
  h.RightClick(300, 200);
  EXPECT_EQ(BoxAt(h, 0).text,
            Quoted("シナリオ名：小さな罠\\nセーブファイル２からデータをロードします。\\nよろしいですか"));
  const Engine& e = h.e;
  EXPECT_EQ(e.core.EngineMode, mode::kPlay);
  EXPECT_EQ(e.core.ScenarioNo, 0);
  EXPECT_STREQ(e.script.CurrentScript, "trap.plt");
  EXPECT_EQ(e.script.LoadingFlag, 0);
  EXPECT_EQ(e.script.StepPeriod, 50);
  EXPECT_EQ(e.core.ClickWaiting, 0) << "the click wait in progress ended";
  EXPECT_EQ(e.script.ActiveTimer, 1) << "the loaded game goes on at once";
  EXPECT_EQ(e.flag.flags[2], 0) << "flags are cleared";
  EXPECT_EQ(e.flag.flags2[19], 57);
  EXPECT_EQ(e.flag.flags2[40], 6) << "flags2 from 20 on is kept";
  EXPECT_STREQ(e.window.WindowName, "trap.bmp");
  EXPECT_EQ(e.window.FrameOrigin.x, 40);
  EXPECT_EQ(e.window.FrameOrigin.y, 384);
  EXPECT_EQ(e.graphics.hbmpParts01.width, 448) << "scenario 0's window picture";
  EXPECT_STREQ(e.sound.MusicName, "hall.wav");
  EXPECT_EQ(e.sound.MusicOpen, 1);
  bool opened = false;
  for (const std::string& m : h.Calls("Media")) {
    opened = opened || (m.find("open") != std::string::npos && m.find("hall.wav") != std::string::npos);
  }
  EXPECT_TRUE(opened) << "the saved music starts";
  EXPECT_EQ(Sjis("太郎"), e.text.HeroName);
  EXPECT_EQ(e.text.TextColor, 0x00FF00u);
  EXPECT_EQ(e.text.TextFlg, 0);
  EXPECT_EQ(e.graphics.DrawSpeed, 3);
  EXPECT_EQ(e.graphics.DrawSw, 1);
  EXPECT_STREQ(e.graphics.slots[3].name, "GHOST.BMP");
  EXPECT_EQ(e.graphics.slots[3].height, 10);
  EXPECT_EQ(e.anim.Loop.state, 1);
  h.Steps(1);
  ASSERT_FALSE(h.Pages().empty());
  EXPECT_EQ(h.Pages().back(), "太郎は扉を開けた。") << "the saved line is shown again";
  EXPECT_EQ(h.e.core.ClickWaiting, 0);
  h.Steps(1);
  EXPECT_EQ(h.e.core.ClickWaiting, 1);
}

// The pictures come back through the animations' stop: the slot records
// are loaded and the placed ones composed in slot order.
TEST(LoadSlot, ALoadedGameShowsItsSavedPictures) {
  Harness h;
  PlayScene(h);
  SaveFromPopup(h, cmd::kSave1);
  h.Click(10, 10);
  h.Steps(1);
  h.e.graphics.hbmp.row(130)[110] = 0x123456;
  h.platform.QueueAnswer(mb::kIdYes);
  LoadSlot(h.e, 0);
  EXPECT_EQ(h.e.graphics.hbmp.row(130)[110], 0xE0E0FFu) << "the ghost over the hall";
  EXPECT_EQ(h.e.graphics.hbmp.row(10)[10], 0x201000u);
}

// The load's steps in their order: the old music stopped through a fed
// "StopMusic", the saved one started through a fed "ChangeMusic", then the
// animation timers stopped.
TEST(LoadSlot, TheLoadFeedsItsLinesInOrder) {
  Harness h;
  PlayScene(h);
  SaveFromPopup(h, cmd::kSave1);
  h.Click(10, 10);
  ASSERT_EQ(h.e.sound.MusicOpen, 1) << "hall.wav plays";
  size_t before = h.trace.lines().size();
  h.platform.QueueAnswer(mb::kIdYes);
  LoadSlot(h.e, 0);
  std::vector<std::string> order;
  for (size_t i = before; i < h.trace.lines().size(); ++i) {
    const std::string& line = h.trace.lines()[i];
    if (line.find("\"Media\"") != std::string::npos) order.push_back(JsonField(line, "command").substr(1, 5));
    if (line.find("\"KillTimer\",\"id\":9") != std::string::npos) order.push_back("kill 9");
  }
  std::vector<std::string> expected = {"stop ", "close", "open ", "play ", "kill 9"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(std::string(h.e.script.LineBuf, 11), "ChangeMusic") << "the last line fed";
  EXPECT_EQ(h.e.script.StepPeriod, 50);
}

// A load chosen while a choice menu waits ends it completely.
TEST(LoadSlot, ALoadEndsAnyWaitingMenu) {
  Harness h;
  PlayScene(h);
  SaveFromPopup(h, cmd::kSave1);
  h.e.choice.MenuCount = 3;
  h.e.choice.MeshMenuActive = 1;
  h.e.choice.MeshNoCount = 2;
  h.e.choice.MenuLit = 1;
  h.e.cursor.CursorShown = 1;
  h.platform.QueueAnswer(mb::kIdYes);
  LoadSlot(h.e, 0);
  EXPECT_EQ(h.e.choice.MenuCount, 0);
  EXPECT_EQ(h.e.choice.MeshMenuActive, 0);
  EXPECT_EQ(h.e.choice.MeshNoCount, 0);
  EXPECT_EQ(h.e.choice.MenuLit, -1);
  EXPECT_EQ(h.e.script.MenuHover, -1);
  EXPECT_EQ(h.e.cursor.CursorShown, 0);
}

TEST(LoadSlot, MusicOffKeepsTheSavedNameWithNothingOpen) {
  Harness h;
  PlayScene(h);
  SaveFromPopup(h, cmd::kSave1);
  h.Input(MsgKind::Command, cmd::kMusicOff);
  h.platform.QueueAnswer(mb::kIdYes);
  LoadSlot(h.e, 0);
  EXPECT_STREQ(h.e.sound.MusicName, "hall.wav");
  EXPECT_EQ(h.e.sound.MusicOpen, 0);
}

TEST(LoadSlot, TheLoadDataLineLoadsAndTheScriptGoesOn) {
  Harness h;
  Game g = SceneGame();
  std::string scene = SceneScript();
  h.files.Put("quill.plt", test::ScriptText({"SetMode( PLAY )", "LoadData( 3 )", "LoadData( 7 )"}) + scene);
  g.resume_offset +=
      static_cast<int32_t>(test::ScriptText({"SetMode( PLAY )", "LoadData( 3 )", "LoadData( 7 )"}).size());
  h.files.Put("savedata.003", SaveFile(g));
  PutPictures(h);
  h.Start();
  h.Steps(2);
  EXPECT_EQ(h.e.flag.flags2[3], 7);
  EXPECT_EQ(h.e.script.ActiveTimer, 1);
  h.Steps(1);
  EXPECT_EQ(h.Pages().back(), "暁は扉を開けた。");
}

TEST(LoadSlot, ASlotOutsideTheFiveIsRefused) {
  Harness h;
  h.Script("quill.plt", {"SetMode( PLAY )", "LoadData( 7 )", "LoadData( -1 )", "SetFlag( 3 )"});
  h.Start();
  h.Steps(4);
  EXPECT_EQ(h.Count("Refused"), 2);
  EXPECT_EQ(h.Count("MessageBox"), 0);
  EXPECT_EQ(h.e.flag.flags[3], 1);
}

// ---- refusals and questions

TEST(SaveCommand, RefusalsAndTheQuestionAreTheSystemsTexts) {
  struct Case {
    int32_t scenario, saved_mode;
    int answer;
    const char* text;
    const char* style;
    bool written;
  };
  const Case kCases[] = {
      {1, 5, mb::kIdYes, "このシナリオはセーブできません", "0", false},
      {0, 6, mb::kIdYes, "選択時にはセーブできません", "0", false},
      {7, 5, mb::kIdYes, "このシナリオはセーブできません", "0", false},
      {0, 5, mb::kIdNo, "シナリオ名:小さな罠\\nセーブファイル３にデータをセーブします。\\nよろしいですか", "4", false},
      {4, 5, mb::kIdYes, "シナリオ名:追試の朝\\nセーブファイル３にデータをセーブします。\\nよろしいですか", "4", true},
      {3, 12, mb::kIdYes, "シナリオ名:夢の通い路\\nセーブファイル３にデータをセーブします。\\nよろしいですか", "4",
       true},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.Script("quill.plt", {"LoopTilClick", "}"});
    h.Start();
    h.e.core.ScenarioNo = c.scenario;
    h.e.core.SavedMode = c.saved_mode;
    h.e.core.EngineMode = mode::kPopup;
    h.platform.QueueAnswer(c.answer);
    SaveCommand(h.e, 2);
    Box b = BoxAt(h, 0);
    EXPECT_EQ(b.text, Quoted(c.text));
    EXPECT_EQ(b.caption, Quoted("Ｑｕｉｌｌｏ　Ｖｅｒ１．０"));
    EXPECT_EQ(b.style, c.style);
    EXPECT_EQ(h.files.Get("savedata.002").has_value(), c.written) << c.text;
    EXPECT_EQ(h.e.core.EngineMode, c.written ? mode::kPopup : c.saved_mode) << c.text;
  }
}

// A slot that cannot be written keeps its old file, with one of two messages.
TEST(SaveCommand, AFailedWriteKeepsTheOldSlot) {
  struct Case {
    ReplaceResult how;
    const char* text;
  };
  const Case kCases[] = {{ReplaceResult::kNotCreated, "ﾌｧｲﾙ｢savedata.000｣が開けません"},
                         {ReplaceResult::kNotWritten, "ﾌｧｲﾙ｢savedata.000｣に書き込めません"}};
  for (const Case& c : kCases) {
    Harness h;
    PlayScene(h);
    h.files.Put("savedata.000", "old");
    h.files.FailWrites("savedata.000", c.how);
    SaveFromPopup(h, cmd::kSave1);
    Box b = BoxAt(h, 1);
    EXPECT_EQ(b.text, Quoted(c.text));
    EXPECT_EQ(b.caption, "\"Error\"");
    EXPECT_EQ(b.style, "48") << "a warning";
    EXPECT_EQ(h.files.Get("savedata.000"), "old");
  }
}

TEST(LoadSlot, TheQuestionAndItsNo) {
  Harness h;
  PlayScene(h);
  SaveFromPopup(h, cmd::kSave1 + 4);
  h.platform.QueueChoice(cmd::kLoad1 + 4);
  h.platform.QueueAnswer(mb::kIdNo);
  h.RightClick(10, 10);
  EXPECT_EQ(BoxAt(h, 1).text,
            Quoted("シナリオ名：小さな罠\\nセーブファイル５からデータをロードします。\\nよろしいですか"));
  EXPECT_EQ(BoxAt(h, 1).style, "4");
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
  EXPECT_EQ(h.e.flag.flags[4], 1) << "nothing was loaded";
}

// The edge cases' sequence: は, then も for a second slot, は again for
// the same one; once all five were missing, the first message comes first,
// also after a later save.
TEST(LoadSlot, MissingSlotsSayWhetherTheyAreTheOnlyOnes) {
  Harness h;
  PlayScene(h);
  struct Step {
    int slot;
    std::vector<std::string> texts;
  };
  const Step kSteps[] = {
      {2, {"セーブデータ(No.３)は有りません。"}},
      {4, {"セーブデータ(No.５)も有りません。"}},
      {4, {"セーブデータ(No.５)は有りません。"}},
      {0, {"セーブデータ(No.１)も有りません。"}},
      {1, {"セーブデータ(No.２)も有りません。"}},
      {3, {"まだ１回もセーブして無い様ですね。", "セーブデータ(No.４)も有りません。"}},
      {3, {"まだ１回もセーブして無い様ですね。", "セーブデータ(No.４)は有りません。"}},
  };
  size_t seen = 0;
  for (const Step& s : kSteps) {
    LoadSlot(h.e, s.slot);
    for (const std::string& text : s.texts) {
      Box b = BoxAt(h, seen++);
      EXPECT_EQ(b.text, Quoted(text)) << "slot " << s.slot;
      EXPECT_EQ(b.style, "64") << "information";
      EXPECT_EQ(b.caption, Quoted("Ｑｕｉｌｌｏ　Ｖｅｒ１．０"));
    }
    EXPECT_EQ(h.Calls("MessageBox").size(), seen);
    EXPECT_EQ(h.e.save.LastMissingSlot, s.slot);
  }
  h.platform.QueueAnswer(mb::kIdYes);
  SaveCommand(h.e, 0);
  ++seen;
  h.files.Remove("savedata.000");
  LoadSlot(h.e, 0);
  EXPECT_EQ(BoxAt(h, seen).text, Quoted("まだ１回もセーブして無い様ですね。"));
  EXPECT_EQ(BoxAt(h, seen + 1).text, Quoted("セーブデータ(No.１)も有りません。"));
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
}

TEST(LoadSlot, AMissingSlotFromThePopUpRestoresTheMode) {
  Harness h;
  PlayScene(h);
  h.platform.QueueChoice(cmd::kLoad1);
  h.RightClick(10, 10);
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
  EXPECT_EQ(h.e.core.ClickWaiting, 1) << "the click wait goes on";
}

// Every kind of damage is refused before anything changes: the running
// game is exactly as it was.
TEST(LoadSlot, ADamagedFileIsRefusedWithTheGameUnchanged) {
  std::string good = SaveFile(SceneGame());
  auto with = [&good](size_t at, std::string bytes) {
    return good.substr(0, at) + bytes + good.substr(at + bytes.size());
  };
  struct Case {
    const char* what;
    std::string file;
    bool asks;  // the question comes first (the scenario can be named)
  };
  const Case kCases[] = {
      {"empty", "", false},
      {"three bytes", good.substr(0, 3), false},
      {"short by one", good.substr(0, kSize - 1), true},
      {"long by one", good + "x", true},
      {"much longer", good + std::string(100000, 'x'), true},
      {"scenario 5", with(0, Le(5, 4)), false},
      {"scenario -1", with(0, Le(0xFFFFFFFF, 4)), false},
      {"script name unterminated", with(88, std::string(40, 'a')), true},
      {"script name empty", with(88, std::string(40, '\0')), true},
      {"script missing", with(88, Name("gone.plt", 40)), true},
      {"slot name unterminated", with(128 + 280 * 9, std::string(260, 'b')), true},
      {"loop frame name unterminated", with(3110 + 256 * 2, std::string(256, 'c')), true},
      {"window name unterminated", with(5676, std::string(256, 'd')), true},
      {"music name unterminated", with(5956, std::string(40, 'e')), true},
      {"hero name unterminated", with(5996, std::string(40, 'f')), true},
  };
  for (const Case& c : kCases) {
    Harness h;
    PlayScene(h);
    h.files.Put("savedata.000", c.file);
    std::string before = DumpState(h.e);
    h.platform.QueueAnswer(mb::kIdYes);
    LoadSlot(h.e, 0);
    std::vector<std::string> boxes = h.Calls("MessageBox");
    ASSERT_EQ(boxes.size(), c.asks ? 2u : 1u) << c.what;
    Box b = BoxAt(h, boxes.size() - 1);
    EXPECT_EQ(b.text, Quoted("セーブデータ(No.１)は壊れています。")) << c.what;
    EXPECT_EQ(b.caption, Quoted("Ｑｕｉｌｌｏ　Ｖｅｒ１．０"));
    EXPECT_EQ(b.style, "48") << "a warning";
    EXPECT_EQ(DumpState(h.e), before) << c.what;
    EXPECT_EQ(h.e.save.SlotMissing[0], 0) << "a damaged slot is not a missing one";
  }
}

// A file whose blocks are whole but name what cannot be played here is
// damaged too: refused before anything changes, on a game folder on disk.
TEST(LoadSlot, ASaveNamingWhatCannotBePlayedIsDamaged) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("quillo-save-names-" + std::to_string(::getpid()));
  const int32_t script_size = static_cast<int32_t>(SceneScript().size());
  struct Case {
    const char* what;
    std::function<void(Game&)> change;
    bool damaged;
  };
  const Case kCases[] = {
      {"as saved", [](Game&) {}, false},
      {"resume offset past the end", [&](Game& g) { g.resume_offset = script_size + 100; }, true},
      {"resume offset at the end", [&](Game& g) { g.resume_offset = script_size; }, true},
      {"resume offset negative", [](Game& g) { g.resume_offset = -1; }, true},
      {"picture missing", [](Game& g) { g.slots[1].name = "NOTHERE.BMP"; }, true},
      {"picture a folder", [](Game& g) { g.slots[1].name = "FOLDER.BMP"; }, true},
      {"picture a pipe", [](Game& g) { g.slots[1].name = "PIPE.BMP"; }, true},
      {"picture outside", [](Game& g) { g.slots[0].name = "..\\..\\outside.BMP"; }, true},
      {"picture absolute", [&](Game& g) { g.slots[0].name = (dir / "outside.BMP").string(); }, true},
      {"picture inside through ..", [](Game& g) { g.slots[0].name = "..\\trap\\hall.bmp"; }, false},
      {"script /etc/passwd", [](Game& g) { g.script = "/etc/passwd"; }, true},
      {"script outside", [](Game& g) { g.script = "..\\outside.plt"; }, true},
  };
  for (const Case& c : kCases) {
    fs::remove_all(dir);
    {
      Harness h(dir / "game");
      h.Put("..\\outside.plt", SceneScript());
      h.Put("..\\outside.BMP", Solid(640, 480, 0, 0, 0));
      fs::create_directories(dir / "game" / "trap" / "FOLDER.BMP");
      ASSERT_EQ(::mkfifo((dir / "game" / "trap" / "PIPE.BMP").c_str(), 0600), 0);
      PlayScene(h);
      Game g = SceneGame();
      c.change(g);
      h.Put("savedata.000", SaveFile(g));
      std::string before = DumpState(h.e);
      h.platform.QueueAnswer(mb::kIdYes);
      LoadSlot(h.e, 0);
      std::vector<std::string> boxes = h.Calls("MessageBox");
      if (!c.damaged) {
        EXPECT_EQ(boxes.size(), 1u) << c.what << ": only the question";
        EXPECT_TRUE(h.platform.WindowAlive()) << c.what;
        EXPECT_NE(DumpState(h.e), before) << c.what << ": the game was loaded";
        continue;
      }
      if (boxes.size() != 2u) {
        ADD_FAILURE() << c.what << ": " << boxes.size() << " message boxes, the last "
                      << BoxAt(h, boxes.size() - 1).text << "; the window "
                      << (h.platform.WindowAlive() ? "open" : "closed");
        continue;
      }
      EXPECT_EQ(BoxAt(h, 1).text, Quoted("セーブデータ(No.１)は壊れています。")) << c.what;
      EXPECT_EQ(BoxAt(h, 1).style, "48") << "a warning";
      EXPECT_EQ(DumpState(h.e), before) << c.what;
      EXPECT_TRUE(h.platform.WindowAlive()) << c.what << ": the game goes on";
      EXPECT_EQ(h.e.core.ClickWaiting, 1) << c.what;
    }
  }
  fs::remove_all(dir);
}

TEST(LoadSlot, ADamagedFileFromThePopUpRestoresTheMode) {
  Harness h;
  PlayScene(h);
  h.files.Put("savedata.000", "broken");
  h.platform.QueueChoice(cmd::kLoad1);
  h.RightClick(10, 10);
  EXPECT_EQ(BoxAt(h, 0).text, Quoted("セーブデータ(No.１)は壊れています。"));
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
}

// ---- the state dump

TEST(SaveState, TheDumpShowsTheMarksThePopUpTableAndTheMenuBar) {
  Harness h;
  PlayScene(h);
  LoadSlot(h.e, 3);
  h.platform.QueueChoice(std::nullopt);
  h.RightClick(10, 10);
  std::string dump = DumpState(h.e);
  EXPECT_NE(dump.find("\"SlotMissing\":[0,0,0,1,0],\"LastMissingSlot\":3"), std::string::npos) << dump;
  EXPECT_NE(dump.find("{\"count\":4,\"texts\":[\"セーブ\",\"ロード\",\"音楽設定\",\"メッセージウエイト\",\"終了\"],"
                      "\"checks\":[0,0,0,0]}"),
            std::string::npos);
  EXPECT_NE(dump.find("{\"count\":2,\"texts\":[\"ＯＮ\",\"ＯＦＦ\"],\"checks\":[1,0]}"), std::string::npos);
  EXPECT_NE(dump.find("\"MenuBarEnabled\":[40001,40002,40003,40004,40005,40011,40012,40013,40014,40016]"),
            std::string::npos)
      << "saving on in the click wait, loading off since start-up";
  EXPECT_NE(dump.find("\"MenuBarChecked\":[40011,40013]"), std::string::npos);
}

}  // namespace
}  // namespace quillo
