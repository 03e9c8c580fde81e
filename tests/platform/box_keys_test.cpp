// A message box answered by keys, headless: the box stays open to the keys
// that follow, the arrows move its focus between its buttons, Enter answers
// the focused one, Esc answers No (or OK), the controller's buttons do the
// same, and the setting off leaves the arrows without effect.

#include "platform/box_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace quillo {
namespace {

struct Box {
  MemoryFileStore files;
  Trace trace;
  HeadlessPlatform p{files, trace};
  std::deque<uint32_t> keys;

  Box() {
    trace.KeepLines(true);
    p.Create([](const Message& m) -> std::optional<int32_t> {
      if (m.kind == MsgKind::Close) return std::nullopt;
      return 0;
    });
    p.Pump();
    // The runner's next action, as the input script gives it: a key pressed.
    p.SetModalInput([this] {
      if (keys.empty()) return false;
      p.PostInput(Message{MsgKind::KeyDown, keys.front(), 1});
      p.PostInput(Message{MsgKind::KeyUp, keys.front(), 0xC0000001u});
      keys.pop_front();
      return true;
    });
  }
  int Ask(uint32_t style, std::vector<uint32_t> pressed) {
    keys.assign(pressed.begin(), pressed.end());
    p.QueueAnswer(HeadlessPlatform::kAnswerByKeys);
    return p.MessageBox("?", "quillo", style);
  }
};

TEST(BoxKeys, TheArrowsMoveTheFocusAndEnterAnswersIt) {
  struct Case {
    const char* name;
    uint32_t style;
    std::vector<uint32_t> keys;
    int answer;
    size_t left;  // keys not taken by the box
  };
  const Case kCases[] = {
      {"Enter at once: the default", mb::kYesNo, {vk::kReturn}, mb::kIdYes, 0},
      {"right, Enter", mb::kYesNo, {vk::kRight, vk::kReturn}, mb::kIdNo, 0},
      {"right, left, Enter", mb::kYesNo, {vk::kRight, vk::kLeft, vk::kReturn}, mb::kIdYes, 0},
      {"down, Space", mb::kYesNo, {vk::kDown, vk::kSpace}, mb::kIdNo, 0},
      {"Esc", mb::kYesNo, {vk::kEscape}, mb::kIdNo, 0},
      {"Esc, no No", mb::kOk, {vk::kEscape}, mb::kIdOk, 0},
      {"right in an OK box", mb::kOk, {vk::kRight, vk::kReturn}, mb::kIdOk, 0},
      {"N", mb::kYesNo, {'N'}, mb::kIdNo, 0},
      {"the d-pad and A", mb::kYesNo, {vk::kGamepadDpadRight, vk::kGamepadA}, mb::kIdNo, 0},
      {"B", mb::kYesNo, {vk::kGamepadB}, mb::kIdNo, 0},
      {"the answer ends it", mb::kYesNo, {vk::kRight, vk::kReturn, vk::kLeft}, mb::kIdNo, 1},
      {"other keys go nowhere", mb::kYesNo, {vk::kF3, 'Q', vk::kRight, vk::kReturn}, mb::kIdNo, 0},
  };
  for (const Case& c : kCases) {
    Box b;
    EXPECT_EQ(b.Ask(c.style, c.keys), c.answer) << c.name;
    EXPECT_EQ(b.keys.size(), c.left) << c.name;
    EXPECT_NE(b.trace.lines().back().find("\"default\":false"), std::string::npos) << c.name;
  }
}

TEST(BoxKeys, NoKeysLeftTakesTheDefault) {
  Box b;
  EXPECT_EQ(b.Ask(mb::kYesNo, {vk::kRight}), mb::kIdYes);
  EXPECT_NE(b.trace.lines().back().find("\"default\":true"), std::string::npos);
}

TEST(BoxKeys, TheSettingOffLeavesTheArrowsWithoutEffect) {
  Box b;
  PlayerSettings s;
  s.arrow_focus = false;
  b.p.ApplySettings(s);
  EXPECT_EQ(b.Ask(mb::kYesNo, {vk::kRight, vk::kReturn}), mb::kIdYes);
  EXPECT_EQ(b.Ask(mb::kYesNo, {vk::kRight, vk::kEscape}), mb::kIdNo) << "Esc keeps its meaning";
}

TEST(BoxKeys, TheFocusShowsOnlyOnceAnArrowMovedIt) {
  BoxKeys k(mb::kYesNo, true);
  EXPECT_FALSE(k.shown());
  EXPECT_EQ(k.Press(vk::kRight), 0);
  EXPECT_TRUE(k.shown());
  EXPECT_EQ(k.focused(), 1);
  BoxKeys off(mb::kYesNo, false);
  off.Press(vk::kRight);
  EXPECT_FALSE(off.shown());
  EXPECT_EQ(off.focused(), 0);
}

}  // namespace
}  // namespace quillo
