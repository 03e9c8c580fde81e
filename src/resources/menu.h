#pragma once
// Menu 101, the window's menu bar, and the command ids both menus deliver.

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace quillo {

namespace cmd {
constexpr uint32_t kSave1 = 40001;  // 40001-40005: save to slot 0-4
constexpr uint32_t kLoad1 = 40006;  // 40006-40010: load from slot 0-4
constexpr uint32_t kMusicOn = 40011;
constexpr uint32_t kMusicOff = 40012;
constexpr uint32_t kWaitOn = 40013;
constexpr uint32_t kWaitOff = 40014;
constexpr uint32_t kExit = 40016;
// Our own, after the old items: the save and load screen (from the save
// menu, from the load menu, and from the pop-up menu).
constexpr uint32_t kSlotScreen = 40017;
constexpr uint32_t kSlotScreenFromLoad = 40018;
}  // namespace cmd

// The menu bar as the resource defines it: nothing grayed, nothing checked.
std::vector<MenuItem> MenuBar101();

}  // namespace quillo
