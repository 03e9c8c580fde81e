#pragma once
// The title menu: the top screen, the scenario start, load and bonus
// screens (modes 1-4). Each is one full-window picture in slot 10 with
// buttons at fixed rectangles, edges included.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "reader/scan.h"
#include "screens/focus.h"

namespace quillo {

// The input codes the screens' handlers take.
constexpr uint32_t kClickEvent = 0x202;
constexpr uint32_t kBackEvent = 0x205;

// The scenario each scenario button stands for, top to bottom, on the start
// and the bonus screen.
constexpr int kButtonScenario[kScenarioCount] = {3, 0, 4, 1, 2};

// The screens' pictures: the scenario start screen, the bonus screen's
// locked buttons, the bonus screen, the top screen and the load screen.
constexpr char kStartScreenPicture[] = "mmenu1.bmp";
constexpr char kLockedButtonsPicture[] = "mmenu2.bmp";
constexpr char kBonusScreenPicture[] = "mmenu3.bmp";
constexpr char kTopScreenPicture[] = "mmenu4.bmp";
constexpr char kLoadScreenPicture[] = "mmenu5.bmp";
constexpr const char* kTitlePictures[] = {kStartScreenPicture, kLockedButtonsPicture, kBonusScreenPicture,
                                          kTopScreenPicture, kLoadScreenPicture};

// The labels a scenario's script is opened at: its start, its bonus part.
constexpr char kStartLabel[] = "START___";
constexpr char kBonusLabel[] = "OMAKE___";

// The title of a scenario (0-4) in the save and load questions; empty for
// any other number.
std::string_view ScenarioTitle(int32_t scenario);

// The script scenario s (0-4) plays in: its picture folder's name and
// ".plt"; empty for any other number.
std::string ScenarioScript(int scenario);

// What a scenario button does: opens `script` (the step timer running) and
// jumps to `label`; an unopenable script ends the program.
void OpenScenarioScript(Engine& e, std::string_view script, std::string_view label);

// After a scenario's start: no picture of an earlier game is restored by a
// later load, and nothing is saved until the story waits for a click.
void ForgetEarlierGame(Engine& e);

// Before a bonus part: the scenes seen in scenario s, in flags2.
void FillSeenScenes(Engine& e, int scenario);

// "MainMenu": the top screen.
void MainMenu(Engine& e, const ScanResult& a);

// A title screen's handler (modes 1-4): `code` kClickEvent a click at the
// point in `lparam`, kBackEvent back. A click on a slot button of the load
// screen gives the slot (0-4): loading it is the save slots' work, a floor
// above, and the shell hands it on (LoadScreenSlot).
std::optional<int> TitleScreenEvent(Engine& e, uint32_t code, uint32_t wparam, uint32_t lparam);

// The buttons of the title screen that stands (modes 1-4), top to bottom;
// the bonus screen's locked ones are left out.
std::vector<EntryBox> TitleButtons(const Engine& e);
// The pointer (or the focus) at a client point of a title screen: the
// button it reaches is read aloud.
void TitleHover(Engine& e, int x, int y);

}  // namespace quillo
