// The quick slot and the save and load screen's slots beside the five:
// refusals, the quick load's question, the five slots left byte for byte,
// a slot of the screen loading as one of the five does, damaged slots and
// slots without their details.

#include "save/slot_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graphics/x256.h"
#include "platform/png.h"
#include "platform/slot_view.h"
#include "resources/menu.h"
#include "save/save_slots.h"
#include "shell/state_dump.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;
using test::Sjis;

// JsonField hands back a field's raw JSON text, so a string comes with its quotes. Expected texts
// are wrapped the same way here. An escape stays an escape too, which is why a line break in an
// expected message is written as backslash and n.
std::string Quoted(std::string_view utf8) { return "\"" + std::string(utf8) + "\""; }

// The palette holds the one given colour and each pixel is index 0, so the whole picture has that
// colour.
std::string Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> file = EncodeX256(w, h, {r, g, b}, std::vector<uint8_t>(static_cast<size_t>(w * h), 0), true);
  return std::string(file.begin(), file.end());
}

// Two pages of scenario 0 over a picture, then a choice between two labels.
const std::initializer_list<std::string_view> kScene = {
    "Custumup(0)",
    "SetMode( PLAY )",
    "DrawSw( 0 )",
    "LoadPutBMP( HALL , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )",
    "MesWindowCreate( trap )",
    "SetFlag2( 3 , 7 )",
    "最初の頁。",
    "",
    "WaitClick",
    "SetFlag2( 3 , 9 )",
    "次の頁。",
    "",
    "WaitClick",
    "SetFlag2( 3 , 11 )",
    "三番目の頁。",
    "",
    "WaitClick",
};

// Plays the scene to its first page's click wait.
void PlayScene(Harness& h) {
  // Each page sets flag 3 just before its text: 7 on the first, 9 on the second, 11 on the third.
  // Later checks of flags2[3] therefore tell which page the engine stands on, and so whether a
  // load took place.
  h.Script("quill.plt", kScene);
  h.Put("trap\\HALL.BMP", Solid(640, 480, 0x20, 0x60, 0x90));
  h.Start();
  // Nine is the number of scene lines up to and including the first WaitClick. A line added to the
  // scene before that point needs a new count here.
  h.Steps(9);
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
}

// On to the next page's click wait.
void NextPage(Harness& h) {
  h.Click(300, 200);
  // A turned page takes four lines of the scene: the flag, the text, the empty line and WaitClick.
  h.Steps(4);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
}

std::vector<std::string> Texts(const Harness& h, std::string_view call) {
  std::vector<std::string> out;
  for (const std::string& line : h.Calls(call)) out.push_back(JsonField(line, "text"));
  return out;
}

// The index into the list is the slot number, counted from 0, and at() throws if the list is too
// short. The result refers into the caller's vector, so that vector must outlive it.
const SlotListing& Listing(const std::vector<SlotListing>& slots, int number) { return slots.at(number); }

// The choice has to be queued before the key goes down, because F2 opens the screen and the screen
// takes its choice from the queue.
void OpenScreen(Harness& h, SlotChoice::Kind kind, int slot) {
  h.platform.QueueSlotChoice(SlotChoice{kind, slot});
  h.Key(vk::kF2);
}

// ---- the quick slot

TEST(QuickSave, RefusedWhereTheMenusRefuseWithTheirMessage) {
  // Each case changes one engine field after the scene has reached its first page, so that field
  // alone causes the refusal. The notice appears in each case; boxes is empty where a notice is
  // the only message.
  struct Case {
    const char* where;
    void (*set)(Engine&);
    std::vector<std::string> boxes;
    const char* notice;
  };
  const Case kCases[] = {
      {"scenario 1",
       [](Engine& e) { e.core.ScenarioNo = 1; },
       {Quoted("このシナリオはセーブできません")},
       "このシナリオはセーブできません"},
      {"a choice on screen",
       [](Engine& e) { e.choice.MenuCount = 2; },
       {Quoted("選択時にはセーブできません")},
       "選択時にはセーブできません"},
      {"the list menu",
       [](Engine& e) { e.core.EngineMode = mode::kListMenu; },
       {Quoted("選択時にはセーブできません")},
       "選択時にはセーブできません"},
      {"the title", [](Engine& e) { e.core.EngineMode = mode::kMainMenu; }, {}, "このシナリオはセーブできません"},
      {"the title's load screen",
       [](Engine& e) { e.core.EngineMode = mode::kLoadSelect; },
       {},
       "このシナリオはセーブできません"},
      {"no page waits", [](Engine& e) { e.core.ClickWaiting = 0; }, {}, "ページの表示中はセーブできません"},
  };
  for (const Case& c : kCases) {
    Harness h;
    PlayScene(h);
    c.set(h.e);
    h.Key(vk::kF5);
    EXPECT_FALSE(h.files.Get("quillo-saves/quicksave").has_value()) << c.where;
    EXPECT_EQ(Texts(h, "MessageBox"), c.boxes) << c.where;
    EXPECT_EQ(Texts(h, "Notice"), std::vector<std::string>{Quoted(c.notice)}) << c.where;
  }
}

TEST(QuickSave, WritesTheSlotTheMenusWouldWithoutAQuestion) {
  Harness h;
  PlayScene(h);
  h.Key(vk::kF5);
  // Counted before SaveCommand runs, since the menu's save asks a question of its own and would
  // spoil the count.
  EXPECT_EQ(h.Count("MessageBox"), 0) << "no question for a quick save";
  EXPECT_EQ(Texts(h, "Notice"), std::vector<std::string>{"\"saved\""});
  h.platform.QueueAnswer(mb::kIdYes);
  SaveCommand(h.e, 0);
  ASSERT_TRUE(h.files.Get("savedata.000").has_value());
  // The engine has not moved between the two saves, so the files must agree in every byte.
  EXPECT_EQ(h.files.Get("quillo-saves/quicksave"), h.files.Get("savedata.000"));
}

// F9 asks only where the load would lose more than the page that stands.
TEST(QuickLoad, AsksOnlyWhenMoreThanThePageWouldBeLost) {
  struct Case {
    const char* where;
    int pages_on;  // pages turned after the quick save
    int answer;
    bool asked;
    int32_t flag_after;  // flags2[3]: 7 on the saved page
  };
  // With no page turned, the queued no goes unused: a load without a question still ends at flag
  // 7. One page on, the answer decides: yes goes back to 7, no stays at 9.
  const Case kCases[] = {
      {"the same page", 0, mb::kIdNo, false, 7},
      {"a page later, answered yes", 1, mb::kIdYes, true, 7},
      {"a page later, answered no", 1, mb::kIdNo, true, 9},
      {"two pages later", 2, mb::kIdYes, true, 7},
  };
  for (const Case& c : kCases) {
    Harness h;
    PlayScene(h);
    h.Key(vk::kF5);
    for (int i = 0; i < c.pages_on; ++i) NextPage(h);
    h.platform.QueueAnswer(c.answer);
    h.Key(vk::kF9);
    std::vector<std::string> boxes = Texts(h, "MessageBox");
    EXPECT_EQ(boxes.size(), c.asked ? 1u : 0u) << c.where;
    if (c.asked && !boxes.empty()) {
      EXPECT_EQ(boxes[0],
                Quoted("シナリオ名：小さな罠\\nセーブファイルクイックからデータをロードします。\\nよろしいですか"));
    }
    // Three steps cover a page's text, its empty line and WaitClick, so a loaded page is waiting
    // again. After a refused load the old page simply goes on waiting.
    h.Steps(3);
    EXPECT_EQ(h.e.flag.flags2[3], c.flag_after) << c.where;
    EXPECT_EQ(h.e.core.ClickWaiting, 1) << c.where << ": the page waits again";
  }
}

TEST(QuickLoad, WithoutAQuickSaveSaysSoAndLoadsNothing) {
  Harness h;
  PlayScene(h);
  h.Key(vk::kF9);
  EXPECT_EQ(Texts(h, "Notice"), std::vector<std::string>{Quoted("クイックセーブは有りません")});
  EXPECT_EQ(h.Count("MessageBox"), 0);
  EXPECT_EQ(h.e.core.ClickWaiting, 1);
}

// ---- the save and load screen

TEST(SlotScreen, LeavesTheFiveSlotsByteForByte) {
  // Slots 0 and 2 hold games, 4 holds text that is no game, and 1 and 3 are left without a file.
  // The comparison at the end thus also catches a file created in an empty slot or a foreign file
  // being replaced.
  Harness h;
  PlayScene(h);
  h.platform.QueueAnswer(mb::kIdYes);
  SaveCommand(h.e, 0);
  NextPage(h);
  h.platform.QueueAnswer(mb::kIdYes);
  SaveCommand(h.e, 2);
  h.files.Put("savedata.004", "not a game");
  // The two menu saves have already put up boxes. Their number is kept so that they can be dropped
  // below and only the screen's own questions are compared.
  size_t old_boxes = h.Calls("MessageBox").size();
  std::optional<std::string> before[kSaveSlots];
  for (int i = 0; i < kSaveSlots; ++i) before[i] = h.files.Get(SlotFileName(h.e, i));

  OpenScreen(h, SlotChoice::Kind::kSave, 7);  // into an empty slot: no question
  NextPage(h);
  h.platform.QueueAnswer(mb::kIdYes);
  OpenScreen(h, SlotChoice::Kind::kSave, 7);  // overwritten, asked
  h.platform.QueueAnswer(mb::kIdYes);
  // Slot 12 is still empty, so this save asks nothing although a yes is queued; the expected list
  // has no box for it.
  OpenScreen(h, SlotChoice::Kind::kSave, 12);
  h.platform.QueueAnswer(mb::kIdYes);
  OpenScreen(h, SlotChoice::Kind::kDelete, 12);  // asked; then the screen again, left
  h.platform.QueueAnswer(mb::kIdYes);
  // The engine stands on the third page, the very page slot 7 was last saved on, and the question
  // still comes. Unlike the quick load, a load from the screen asks even when no page would be
  // lost.
  OpenScreen(h, SlotChoice::Kind::kLoad, 7);

  std::vector<std::string> boxes = Texts(h, "MessageBox");
  boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(old_boxes));
  // Slots count from 0 in code and file names but from 1 in messages, in full-width digits: 7 is
  // shown as ８ and 12 as １３.
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       Quoted("セーブファイル８に上書きします。\\nよろしいですか"),
                       Quoted("セーブファイル１３を削除します。\\nよろしいですか"),
                       Quoted("シナリオ名：小さな罠\\nセーブファイル８からデータをロードします。\\nよろしいですか")}));
  for (int i = 0; i < kSaveSlots; ++i) EXPECT_EQ(h.files.Get(SlotFileName(h.e, i)), before[i]) << "slot " << i;
  EXPECT_TRUE(h.files.Get("quillo-saves/savedata.007").has_value());
  // Deleting has to take the details and the picture along with the game.
  EXPECT_FALSE(h.files.Get("quillo-saves/savedata.012").has_value());
  EXPECT_FALSE(h.files.Get("quillo-saves/savedata.012.info").has_value());
  EXPECT_FALSE(h.files.Get("quillo-saves/savedata.012.png").has_value());
  // The menus' saves write no details beside the five slots, and the screen must not add them
  // either.
  for (int i = 0; i < kSaveSlots; ++i) EXPECT_FALSE(h.files.Get(FilesOfSlot(h.e, i).details).has_value());
}

// The same game loaded from one of the five and from a slot of the screen,
// each through the pop-up menu: the same engine afterwards.
TEST(SlotScreen, ASlotOfTheScreenLoadsAsOneOfTheFive) {
  auto played = [](bool from_screen) {
    Harness h;
    PlayScene(h);
    NextPage(h);
    h.platform.QueueAnswer(mb::kIdYes);
    SaveCommand(h.e, 1);
    // Slot 20 gets the bytes of slot 1 in both runs, so the two runs differ only in the way the
    // load is chosen.
    h.files.Put("quillo-saves/savedata.020", *h.files.Get("savedata.001"));
    NextPage(h);
    if (from_screen) {
      // Two queues are needed here: the pop-up menu opened by the right click takes the first
      // choice, and the screen it leads to takes the second.
      h.platform.QueueChoice(cmd::kSlotScreen);
      h.platform.QueueSlotChoice(SlotChoice{SlotChoice::Kind::kLoad, 20});
    } else {
      // The load commands follow one another from the first slot, so adding 1 gives slot index 1,
      // the file savedata.001.
      h.platform.QueueChoice(cmd::kLoad1 + 1);
    }
    h.platform.QueueAnswer(mb::kIdYes);
    h.RightClick(300, 200);
    h.Steps(3);
    // The third page had set the flag to 11, so 9 proves that the load happened. Without this
    // check two loads that both did nothing would also dump equal states.
    EXPECT_EQ(h.e.flag.flags2[3], 9) << "the second page again";
    return DumpState(h.e);
  };
  EXPECT_EQ(played(true), played(false));
}

TEST(SlotScreen, ADamagedSlotShowsAsDamagedAndLoadsNothing) {
  struct Case {
    const char* damage;
    void (*spoil)(std::string&);
  };
  // A slot must have its exact length, a scenario number in range and names that end inside their
  // fields. The number takes the first four bytes, low byte first, so a 5 in byte 0 of a scenario
  // 0 save makes scenario 5. The script name has 40 bytes from 88 and the music name 40 from 5956;
  // filling all 40 leaves no room for the closing zero.
  const Case kCases[] = {
      {"a byte short", [](std::string& f) { f.pop_back(); }},
      {"a byte long", [](std::string& f) { f.push_back('\0'); }},
      {"scenario 5", [](std::string& f) { f[0] = 5; }},
      {"scenario -1", [](std::string& f) { f.replace(0, 4, "\xFF\xFF\xFF\xFF"); }},
      {"a script name without its zero", [](std::string& f) { f.replace(88, 40, std::string(40, 'a')); }},
      {"no script named", [](std::string& f) { f[88] = '\0'; }},
      {"a music name without its zero", [](std::string& f) { f.replace(5956, 40, std::string(40, 'm')); }},
      {"empty", [](std::string& f) { f.clear(); }},
  };
  for (const Case& c : kCases) {
    Harness h;
    PlayScene(h);
    h.Key(vk::kF5);
    std::string file = *h.files.Get("quillo-saves/quicksave");
    c.spoil(file);
    h.files.Put("quillo-saves/savedata.041", file);
    // The spoilt file comes from the first page, flag 7. Moving on to flag 9 makes even a partial
    // load of the flags visible.
    NextPage(h);
    EXPECT_EQ(Listing(ListSlots(h.e), 41).state, SlotListing::State::kDamaged) << c.damage;
    h.platform.QueueAnswer(mb::kIdYes);
    OpenScreen(h, SlotChoice::Kind::kLoad, 41);
    std::vector<std::string> boxes = Texts(h, "MessageBox");
    ASSERT_FALSE(boxes.empty()) << c.damage;
    // Only the last box is compared, so a question before the message would not fail the test.
    EXPECT_EQ(boxes.back(), Quoted("セーブデータ(No.４２)は壊れています。")) << c.damage;
    EXPECT_EQ(h.e.flag.flags2[3], 9) << c.damage << ": nothing loaded";
    EXPECT_EQ(h.e.core.ClickWaiting, 1) << c.damage;
  }
}

// A slot the old program or the menus wrote has no details: it lists as a
// game with its title and loads. Details of another game count as none.
TEST(SlotScreen, ASlotWithoutItsDetailsListsAndLoads) {
  struct Case {
    const char* what;
    bool other_details;
  };
  for (const Case& c : {Case{"no details", false}, Case{"another game's details", true}}) {
    Harness h;
    PlayScene(h);
    h.platform.QueueAnswer(mb::kIdYes);
    SaveCommand(h.e, 3);
    h.files.Put("quillo-saves/savedata.030", *h.files.Get("savedata.003"));
    NextPage(h);
    if (c.other_details) {  // the second page's
      OpenScreen(h, SlotChoice::Kind::kSave, 31);
      // Slot 30 keeps the first page's game but gets the details saved with the second page. They
      // must be matched against the game, or the list would show the wrong line and picture.
      h.files.Put("quillo-saves/savedata.030.info", *h.files.Get("quillo-saves/savedata.031.info"));
      h.files.Put("quillo-saves/savedata.030.png", *h.files.Get("quillo-saves/savedata.031.png"));
    }
    std::vector<SlotListing> slots = ListSlots(h.e);
    for (int n : {3, 30}) {
      const SlotListing& s = Listing(slots, n);
      EXPECT_EQ(s.state, SlotListing::State::kGame) << c.what << " " << n;
      // With no usable details the title has to come from the game's own data. It is compared as
      // Shift-JIS bytes, the encoding the listing keeps its text in.
      EXPECT_EQ(s.title, Sjis("小さな罠")) << c.what;
      EXPECT_EQ(s.when, "") << c.what;
      EXPECT_EQ(s.first_line, "") << c.what;
      EXPECT_FALSE(s.thumbnail.has_value()) << c.what;
    }
    h.platform.QueueAnswer(mb::kIdYes);
    OpenScreen(h, SlotChoice::Kind::kLoad, 30);
    h.Steps(3);
    EXPECT_EQ(h.e.flag.flags2[3], 7) << c.what << ": the first page again";
    EXPECT_EQ(h.e.core.ClickWaiting, 1) << c.what;
  }
}

TEST(SlotScreen, ASavedSlotHasItsTimeTitleLineAndThumbnail) {
  Harness h;
  PlayScene(h);
  // 61000 milliseconds bring the clock just past one minute, hence 00:01 below.
  h.Run(61000);
  // Taken before the screen opens, since the thumbnail must show the game's picture.
  Surface picture = h.platform.WindowSurface();
  OpenScreen(h, SlotChoice::Kind::kSave, 55);
  EXPECT_EQ(Texts(h, "Notice"), std::vector<std::string>{"\"saved\""});
  std::vector<SlotListing> slots = ListSlots(h.e);
  const SlotListing& s = Listing(slots, 55);
  EXPECT_EQ(s.state, SlotListing::State::kGame);
  EXPECT_EQ(s.when, "2001-01-01 00:01") << "the headless clock's calendar";
  EXPECT_EQ(s.title, Sjis("小さな罠"));
  EXPECT_EQ(s.first_line, Sjis("最初の頁。"));
  ASSERT_TRUE(s.thumbnail.has_value());
  EXPECT_EQ(s.thumbnail->pixels, Thumbnail(picture).pixels);
}

// A line longer than a page line's field is cut before a character, never
// inside one.
TEST(SlotScreen, ALongFirstLineIsCutBetweenCharacters) {
  Harness h;
  PlayScene(h);
  OpenScreen(h, SlotChoice::Kind::kSave, 50);
  std::string info = *h.files.Get("quillo-saves/savedata.050.info");
  size_t line = info.find("\nline ");
  ASSERT_NE(line, std::string::npos);
  // The kanji takes two bytes in Shift-JIS, so the line has 79 + 2 = 81 bytes. A cut after 80
  // would leave half the character; the whole character must go, leaving 79.
  info = info.substr(0, line) + "\nline " + std::string(79, 'a') + Sjis("頁") + "\n";
  h.files.Put("quillo-saves/savedata.050.info", info);
  std::vector<SlotListing> slots = ListSlots(h.e);
  EXPECT_EQ(Listing(slots, 50).first_line, std::string(79, 'a'));
  EXPECT_EQ(Listing(slots, 50).when, "2001-01-01 00:00") << "the rest of the details stands";
}

TEST(SlotScreen, AThumbnailPixelIsTheMeanOfItsBlock) {
  Surface picture(640, 480);
  for (int y = 0; y < 4; ++y) {
    // Two rows of 0x102030 and two of 0x304050 average to 0x203040, channel by channel. The block
    // beside them stays 0, so nothing spills over. In the last block one white pixel among 16
    // gives 255 / 16 = 15.9, rounded down to 0x0F.
    for (int x = 0; x < 4; ++x) picture.row(y)[x] = y < 2 ? 0x102030u : 0x304050u;
  }
  picture.row(479)[639] = 0xFFFFFFu;
  Surface t = Thumbnail(picture);
  ASSERT_EQ(t.width, 160);
  ASSERT_EQ(t.height, 120);
  EXPECT_EQ(t.row(0)[0], 0x203040u);
  EXPECT_EQ(t.row(0)[1], 0u);
  EXPECT_EQ(t.row(119)[159], 0x0F0F0Fu);
}

TEST(SlotScreen, NotOfferedChoicesDoNothing) {
  Harness h;
  PlayScene(h);
  h.e.core.ScenarioNo = 1;
  // Scenario 1 cannot be saved, so the screen opens without saving and the queued save counts as
  // closing it.
  OpenScreen(h, SlotChoice::Kind::kSave, 9);
  EXPECT_FALSE(h.files.Get("quillo-saves/savedata.009").has_value());
  std::vector<std::string> screens = h.Calls("SlotScreen");
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(JsonField(screens[0], "can_save"), "false");
  EXPECT_EQ(JsonField(screens[0], "choice"), "\"close\"");
}

// ---- the screen's keys, whichever device sends them

TEST(SlotView, EveryKeyReachesEverySlot) {
  std::vector<SlotListing> slots(100);
  for (int i = 0; i < 100; ++i) slots[i].number = i;
  slots[42].state = SlotListing::State::kGame;
  using K = SlotView::Key;
  // The two flags offer saving and loading, in that order; with both given the view starts out
  // saving.
  SlotView view(slots, true, true);
  for (int i = 0; i < 99; ++i) view.Press(K::kRight);
  EXPECT_EQ(view.selected(), 99);
  view.Press(K::kRight);
  EXPECT_EQ(view.selected(), 99) << "the last stays";
  // A page holds ten slots, so nine pages up lead from 99 to 9.
  for (int i = 0; i < 9; ++i) view.Press(K::kPageUp);
  EXPECT_EQ(view.selected(), 9);
  EXPECT_EQ(view.page(), 0);
  view.Press(K::kDown);
  EXPECT_EQ(view.page(), 1) << "down from the last row goes on to the next page";
  // A row holds two slots, so down and up move by 2. From 11 up gives 9, four pages down 49, four
  // rows down 57, and left 56.
  view.Press(K::kUp);
  view.Press(K::kPageDown);
  view.Press(K::kPageDown);
  view.Press(K::kPageDown);
  view.Press(K::kPageDown);
  view.Press(K::kDown);
  view.Press(K::kDown);
  view.Press(K::kDown);
  view.Press(K::kDown);
  view.Press(K::kLeft);
  EXPECT_EQ(view.selected(), 56);
  // Slot 42 is the only one holding a game, so loading and deleting have something to act on.
  view.Select(42);
  std::optional<SlotChoice> c = view.Press(K::kEnter);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->kind, SlotChoice::Kind::kSave);
  EXPECT_EQ(c->slot, 42);
  view.Press(K::kSwitch);
  c = view.Press(K::kEnter);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->kind, SlotChoice::Kind::kLoad);
  c = view.Press(K::kDelete);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->kind, SlotChoice::Kind::kDelete);
  view.Select(43);
  EXPECT_FALSE(view.Press(K::kDelete).has_value()) << "an empty slot has nothing to delete";
  c = view.Press(K::kClose);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->kind, SlotChoice::Kind::kClose);
}

TEST(SlotView, OnlyWhatIsOfferedIsChosen) {
  std::vector<SlotListing> slots(100);
  for (int i = 0; i < 100; ++i) slots[i].number = i;
  // Without saving on offer the view starts out loading, and the switch key has to leave it there.
  SlotView loading(slots, false, true);
  EXPECT_FALSE(loading.saving());
  loading.Press(SlotView::Key::kSwitch);
  EXPECT_FALSE(loading.saving()) << "no saving to switch to";
  SlotView neither(slots, false, false);
  EXPECT_FALSE(neither.Press(SlotView::Key::kEnter).has_value());
}

}  // namespace
}  // namespace quillo
