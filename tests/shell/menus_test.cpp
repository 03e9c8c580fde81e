// The pop-up menu's items and the commands both menus deliver.

#include "shell/menus.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/menu.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;
using test::JsonField;

// Searches depth first. An entry that holds a submenu is never a match itself, only the items
// below it are. The result points into the given vector and is valid only while that vector lives
// unchanged. An id that is not there gives null, and the tests here use the result unchecked, so
// they must ask for ids the menu has.
const MenuItem* Find(const std::vector<MenuItem>& items, uint32_t id) {
  for (const MenuItem& item : items) {
    if (item.items.empty() && item.id == id) return &item;
    if (const MenuItem* found = Find(item.items, id)) return found;
  }
  return nullptr;
}

// The list is built straight from the engine's state, with no script started. Saving needs a click
// wait and no choice menu, so a MenuCount of 2 grays it again. Loading is gray only after mode 12
// here.
TEST(PopupMenu, ItemsAreGrayedByTheModeBeforeIt) {
  struct Case {
    int32_t saved;
    int32_t click_waiting, menu_count;
    bool save_gray, load_gray;
  };
  const Case kCases[] = {
      {5, 0, 0, true, false},   // playing, not waiting for a click: no saving
      {5, 1, 0, false, false},  // waiting for a click: saving allowed
      {5, 1, 2, true, false},   // a choice menu on screen
      {1, 0, 0, true, false},   // title top screen
      {12, 0, 0, true, true},   // bonus script
      {6, 1, 0, false, false},
  };
  for (const Case& c : kCases) {
    Harness h;
    // The item rules go by SavedMode, the mode before the menu, because EngineMode already holds
    // the pop-up's own mode once the menu is open.
    h.e.core.SavedMode = c.saved;
    h.e.core.ClickWaiting = c.click_waiting;
    h.e.choice.MenuCount = c.menu_count;
    std::vector<MenuItem> items = PopupMenuItems(h.e);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[3].text, test::Sjis("メッセージウエイト"));
    EXPECT_EQ(items[4].id, cmd::kExit);
    // The five save commands have consecutive ids, and so do the five load commands, which is why
    // an offset reaches each one.
    for (uint32_t i = 0; i < 5; ++i) {
      EXPECT_EQ(Find(items, cmd::kSave1 + i)->grayed, c.save_gray) << c.saved;
      EXPECT_EQ(Find(items, cmd::kLoad1 + i)->grayed, c.load_gray) << c.saved;
    }
    EXPECT_FALSE(Find(items, cmd::kMusicOff)->grayed);
    EXPECT_TRUE(Find(items, cmd::kMusicOn)->checked);
    EXPECT_TRUE(Find(items, cmd::kWaitOn)->checked);
    EXPECT_FALSE(Find(items, cmd::kWaitOff)->checked);
  }
}

// A scenario that plays on, counting its steps in flags2[0].
void StartPlaying(Harness& h, std::initializer_list<std::string_view> extra = {}) {
  // Here the script sets the mode itself, so SetMode has to be the first line.
  std::vector<std::string> lines = {"SetMode( PLAY )"};
  for (std::string_view l : extra) lines.emplace_back(l);
  lines.insert(lines.end(), {"LoopTilClick", "IncFlag2( 0 )", "}"});
  std::string text;
  for (const std::string& l : lines) text += test::Sjis(l) + "\r\n";
  h.files.Put("quill.plt", text);
  h.Start();
  // One step for SetMode, one for each extra line, and two to enter the loop and count once.
  // Without extras that makes 3.
  h.Steps(static_cast<int>(extra.size()) + 3);
}

// A command chosen in the menu brings back play and the script's timer without another click,
// unlike a menu closed with no choice. The check marks on the menu bar must follow as well.
TEST(MenuCommands, MusicOffFromThePopUpResumesTheScript) {
  Harness h;
  StartPlaying(h);
  // Queued before the right click, because the menu takes its choice while that click is being
  // handled.
  h.platform.QueueChoice(cmd::kMusicOff);
  h.RightClick(300, 200);
  EXPECT_EQ(h.e.settings.MusicOn, 0);
  EXPECT_EQ(h.e.core.EngineMode, mode::kPlay);
  EXPECT_EQ(h.e.script.ActiveTimer, 1) << "the script goes on at once";
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kMusicOff)->checked);
  EXPECT_FALSE(h.platform.FindMenuItem(cmd::kMusicOn)->checked);
  auto menus = h.Calls("PopupMenu");
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(JsonField(menus[0], "x"), "300");
  EXPECT_EQ(JsonField(menus[0], "choice"), "40012");
}

// The script is looping, not waiting for a click, so saving is gray. The refused choice is
// recorded as -1 and leaves the engine as if nothing had been picked.
TEST(MenuCommands, AGrayedItemCannotBeChosen) {
  Harness h;
  StartPlaying(h);
  h.platform.QueueChoice(cmd::kSave1);
  h.RightClick(300, 200);
  EXPECT_EQ(JsonField(h.Calls("PopupMenu").at(0), "choice"), "-1");
  EXPECT_EQ(h.e.core.EngineMode, mode::kPopup) << "waits for the next left click";
}

// Three steps reach the wait: SetMode, the page and WaitClick. Turning the wait off must end the
// one in progress too, or the script would stand still until a click. Saving goes gray with it,
// since it is allowed only during such a wait.
TEST(MenuCommands, MessageWaitOffEndsAClickWaitAndClearsThePage) {
  Harness h;
  h.Script("quill.plt", {"SetMode( PLAY )", "a page", "", "WaitClick", "SetFlag( 5 )", "end"});
  h.Start();
  h.Steps(3);
  ASSERT_EQ(h.e.core.ClickWaiting, 1);
  h.platform.QueueChoice(cmd::kWaitOff);
  h.RightClick(10, 10);
  EXPECT_EQ(h.e.core.ClickWaiting, 0);
  EXPECT_EQ(h.e.settings.MsgWait, 0);
  EXPECT_TRUE(h.platform.FindMenuItem(cmd::kSave1)->grayed);
  h.Steps(1);
  EXPECT_EQ(h.e.flag.flags[5], 1) << "the script went on";
}

TEST(MenuCommands, MessageWaitOnLeavesAClickWaitWaiting) {
  Harness h;
  h.Script("quill.plt", {"SetMode( PLAY )", "a page", "", "WaitClick", "SetFlag( 5 )", "end"});
  h.Start();
  h.Steps(3);
  // Sent as a menu bar command, with no pop-up involved. The timer must stay stopped, or the
  // script would read on past the page without a click.
  h.Input(MsgKind::Command, cmd::kWaitOn);
  EXPECT_EQ(h.e.core.ClickWaiting, 1);
  EXPECT_EQ(h.e.script.ActiveTimer, 0);
}

// Two harnesses are needed, because Yes destroys the window. No goes straight back to play with
// the timer running. Yes also runs shut-down, which the written config.qlx proves.
TEST(MenuCommands, ExitAsksAndNoResumesTheScript) {
  Harness no;
  StartPlaying(no);
  no.platform.QueueChoice(cmd::kExit);
  no.platform.QueueAnswer(mb::kIdNo);
  no.RightClick(50, 60);
  EXPECT_EQ(JsonField(no.Calls("MessageBox").at(0), "text"), "\"ゲームを終了します。よろしいですか？\"");
  EXPECT_EQ(JsonField(no.Calls("MessageBox").at(0), "style"), "4");
  EXPECT_TRUE(no.platform.WindowAlive());
  EXPECT_EQ(no.e.core.EngineMode, mode::kPlay);
  EXPECT_EQ(no.e.script.ActiveTimer, 1);

  Harness yes;
  StartPlaying(yes);
  yes.platform.QueueAnswer(mb::kIdYes);
  yes.Input(MsgKind::Command, cmd::kExit);  // from the menu bar
  EXPECT_FALSE(yes.platform.WindowAlive());
  EXPECT_TRUE(yes.files.Get("config.qlx").has_value());
}

TEST(MenuCommands, UnknownIdsChangeNothing) {
  Harness h;
  StartPlaying(h);
  // Set by hand, with no Ctrl key pressed. The command clears CtrlSkip even though its id matches
  // nothing, so this one piece of state does change.
  h.e.core.CtrlSkip = 1;
  h.Input(MsgKind::Command, 12345);
  EXPECT_EQ(h.e.core.CtrlSkip, 0);
  EXPECT_EQ(h.Count("NotImplemented"), 0);
}

TEST(CloseButton, AsksAsExitDoesWhileAScenarioPlaysNotOnTheTitleNorWithTheQuestionOff) {
  struct Case {
    const char* what;
    const char* mode;    // the script's SetMode word
    bool ask_on_close;   // the setting
    int answer;          // the answer queued for a question
    bool asked, closed;  // what came of the close button
  };
  const Case kCases[] = {
      {"a scenario, answered No", "PLAY", true, mb::kIdNo, true, false},
      {"a scenario, answered Yes", "PLAY", true, mb::kIdYes, true, true},
      {"a bonus part, answered No", "OMAKE", true, mb::kIdNo, true, false},
      {"the title", "MMENU", true, mb::kIdNo, false, true},
      {"the logo", "LOGO", true, mb::kIdNo, false, true},
      {"a scenario with the question off", "PLAY", false, mb::kIdNo, false, true},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.Script("quill.plt", {std::string("SetMode( ") + c.mode + " )", "LoopTilClick", "IncFlag2( 0 )", "}"});
    // Written before Start so that the setting is there when the game starts. The other cases have
    // no settings file and rely on the question being on by default.
    if (!c.ask_on_close) h.files.Put("quillo-settings.json", "{\"ask_on_close\": false}");
    h.Start();
    // The four steps run the script's four lines once, so the mode is set and the loop is going
    // before the button is pressed.
    h.Steps(4);
    // Queued even where no question is expected. On the title the answer waiting is No, so a
    // window that closes all the same shows that nobody asked.
    h.platform.QueueAnswer(c.answer);
    h.platform.PressCloseButton();
    h.platform.Pump();
    std::vector<std::string> boxes = h.Calls("MessageBox");
    EXPECT_EQ(boxes.size(), c.asked ? 1u : 0u) << c.what;
    if (!boxes.empty()) {
      EXPECT_EQ(JsonField(boxes[0], "text"), "\"ゲームを終了します。よろしいですか？\"") << c.what;
      EXPECT_EQ(JsonField(boxes[0], "style"), "4") << c.what;
    }
    EXPECT_EQ(h.platform.WindowAlive(), !c.closed) << c.what;
    if (c.closed) {
      EXPECT_TRUE(h.files.Get("config.qlx").has_value()) << c.what << ": shut-down ran";
    } else {
      // A window still open is not enough after No: the count must grow, which shows that the
      // script's timer survived the question.
      int before = h.e.flag.flags2[0];
      h.Run(1000);
      EXPECT_GT(h.e.flag.flags2[0], before) << c.what << ": the script still runs";
    }
  }
}

}  // namespace
}  // namespace quillo
