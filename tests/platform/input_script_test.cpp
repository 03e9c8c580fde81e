// The headless runner's input script.

#include "platform/headless/input_script.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

using K = InputAction::Kind;

// One script with each kind of line, among them a comment, a trailing comment, a CR LF ending and
// a blank line, none of which may add an action or cause a mistake.
TEST(InputScript, EveryActionParses) {
  InputScript s = ParseInputScript(
      "# a comment line\n"
      "wait 150\n"
      "move 10 20   # trailing comment\n"
      "click 320 240\r\n"
      "rclick 1 2\n"
      "key k\n"
      "keydown ctrl\n"
      "keyup num8\n"
      "answer no 300\n"
      "choose 40011\n"
      "choose none\n"
      "focus off\n"
      "music-end\n"
      "screenshot shot.png\n"
      "\n"
      "until-idle\n"
      "quit\n"
      "command 40006\n"
      "memory\n");
  // An assertion, because the checks below index into `actions` and mean nothing if parsing
  // stopped early.
  ASSERT_EQ(s.error, "");
  std::vector<K> kinds;
  for (const InputAction& a : s.actions) kinds.push_back(a.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Wait, K::Move, K::Click, K::RClick, K::Key, K::KeyDown, K::KeyUp, K::Answer,
                                   K::Choose, K::Choose, K::Focus, K::MusicEnd, K::Screenshot, K::UntilIdle, K::Quit,
                                   K::Command, K::Memory}));
  EXPECT_EQ(s.actions[0].ms, 150u);
  EXPECT_EQ(s.actions[2].x, 320);
  EXPECT_EQ(s.actions[2].line, 4);
  // A letter key is stored as the code of its capital, whichever case the script uses here.
  EXPECT_EQ(s.actions[4].key, static_cast<uint32_t>('K'));
  EXPECT_EQ(s.actions[5].key, 0x11u);
  EXPECT_EQ(s.actions[6].key, 0x68u);
  // The word "no" becomes 7, the same answer code the message box tests queue; the optional number
  // after it is the delay in milliseconds.
  EXPECT_EQ(s.actions[7].answer, 7);
  EXPECT_EQ(s.actions[7].ms, 300u);
  EXPECT_EQ(s.actions[8].choice, 40011u);
  EXPECT_FALSE(s.actions[9].choice.has_value());
  EXPECT_FALSE(s.actions[10].on);
  EXPECT_EQ(s.actions[12].file, "shot.png");
  EXPECT_EQ(s.actions[15].command, 40006u);
}

TEST(InputScript, TheCloseButtonIsAnActionOfItsOwnBesideQuit) {
  InputScript s = ParseInputScript("close-button\nquit\n");
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.actions.size(), 2u);
  EXPECT_EQ(s.actions[0].kind, K::CloseButton);
  EXPECT_EQ(s.actions[1].kind, K::Quit);
  // An action without arguments refuses extra words instead of ignoring them.
  EXPECT_EQ(ParseInputScript("close-button now\n").error,
            "input script line 1: wrong number of words after \"close-button\"");
}

TEST(InputScript, MistakesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case kCases[] = {
      {"wait\n", "input script line 1: wrong number of words after \"wait\""},
      {"wait 1\nwait x\n", "input script line 2: expected: wait MS"},
      {"click 1\n", "input script line 1: wrong number of words after \"click\""},
      {"key hyper\n", "input script line 1: unknown key name \"hyper\""},
      {"answer maybe\n", "input script line 1: expected: answer yes|no|ok [MS]"},
      {"focus maybe\n", "input script line 1: expected: focus on|off"},
      {"jump 3\n", "input script line 1: unknown action \"jump\""},
      {"command save\n", "input script line 1: expected: command ID"},
      {"command\n", "input script line 1: wrong number of words after \"command\""},
      {"memory now\n", "input script line 1: wrong number of words after \"memory\""},
  };
  for (const Case& c : kCases) EXPECT_EQ(ParseInputScript(c.text).error, c.error) << c.text;
}

// What a mistake quotes of its line reaches a terminal: bytes that are no
// printable ASCII are written as \xNN, so no escape sequence of the script's
// is ever played by the terminal.
TEST(InputScript, AMistakeQuotesItsLineEscaped) {
  struct Case {
    // A std::string, not a character pointer as in the other tables, because one case holds a NUL
    // byte; its explicit length of 8 keeps the text after it.
    std::string text;
    const char* error;
  };
  // An action is compared as a whole word, so "wait" followed by an escape byte is unknown rather
  // than a wait with too many words. The "quit" case has its literal split because a hex escape
  // would otherwise take in the digits 31 that follow. Its message names the action and leaves out
  // the stray word.
  const Case kCases[] = {
      {"\x1b]2;owned\x07 1\n", "input script line 1: unknown action \"\\x1b]2;owned\\x07\""},
      {"key \x1b[2J\n", "input script line 1: unknown key name \"\\x1b[2J\""},
      {"w\xe3\x81\x82it\n", "input script line 1: unknown action \"w\\xe3\\x81\\x82it\""},
      {"click\x7f 1 2\n", "input script line 1: unknown action \"click\\x7f\""},
      {"wait\x1b 1 2\n", "input script line 1: unknown action \"wait\\x1b\""},
      {std::string("nul\0l 1\n", 8), "input script line 1: unknown action \"nul\\x00l\""},
      {"quit \x9b"
       "31m\n",
       "input script line 1: wrong number of words after \"quit\""},
  };
  for (const Case& c : kCases) EXPECT_EQ(ParseInputScript(c.text).error, c.error) << c.text;
  // Backslashes and quotes are escaped as well, so a backslash typed in the script cannot be
  // mistaken for the start of an escaped byte, nor a quote for the end of the quoted text.
  EXPECT_EQ(EscapedForTerminal("a\\b\"c\r"), "a\\\\b\\\"c\\x0d");
}

// A line may be 4 KiB long, no longer: a longer one is refused as a
// mistake of its own, whatever it holds.
TEST(InputScript, ALineOfMoreThan4KiBIsRefused) {
  // 6 bytes of text, 4089 spaces and the CR make exactly 4096, so the CR counts towards the limit
  // although it is no part of the action.
  std::string padded = "wait 1" + std::string(kMaxInputLineBytes - 6 - 1, ' ') + "\r";  // 4096 bytes with its CR
  ASSERT_EQ(padded.size(), kMaxInputLineBytes);
  InputScript ok = ParseInputScript(padded + "\nquit\n");
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(ok.actions.size(), 2u);
  InputScript longer = ParseInputScript("wait 1\n" + padded + " \nquit\n");
  EXPECT_EQ(longer.error, "input script line 2: longer than 4096 bytes");
  // Comments get no exemption: this one is 5002 bytes long. The case after it shows that a last
  // line without a line break is measured too.
  InputScript comment = ParseInputScript("# " + std::string(5000, 'x') + "\n");
  EXPECT_EQ(comment.error, "input script line 1: longer than 4096 bytes");
  InputScript last = ParseInputScript(std::string(100000, 'z'));
  EXPECT_EQ(last.error, "input script line 1: longer than 4096 bytes");
}

// What the next save and load screen does: the action, then the slot.
TEST(InputScript, TheSaveScreensActions) {
  struct Case {
    const char* text;
    uint8_t action;  // SlotChoice::Kind
    int slot;
    const char* error;
  };
  // Closing takes no slot, which is kept as -1; a negative slot in the script is refused. A bare
  // "slots" fails the word count, while a missing or superfluous slot number gets the usage
  // message.
  const Case kCases[] = {
      {"slots save 7\n", 1, 7, ""},
      {"slots load 0\n", 2, 0, ""},
      {"slots delete 99\n", 3, 99, ""},
      {"slots close\n", 0, -1, ""},
      {"slots\n", 0, -1, "input script line 1: wrong number of words after \"slots\""},
      {"slots save\n", 0, -1, "input script line 1: expected: slots save|load|delete N, or slots close"},
      {"slots save -1\n", 0, -1, "input script line 1: expected: slots save|load|delete N, or slots close"},
      {"slots keep 3\n", 0, -1, "input script line 1: expected: slots save|load|delete N, or slots close"},
      {"slots close 3\n", 0, -1, "input script line 1: expected: slots save|load|delete N, or slots close"},
  };
  for (const Case& c : kCases) {
    InputScript s = ParseInputScript(c.text);
    EXPECT_EQ(s.error, c.error) << c.text;
    // For a refused line only the message is checked; the action and slot in those rows are
    // fillers.
    if (*c.error != '\0') continue;
    ASSERT_EQ(s.actions.size(), 1u) << c.text;
    EXPECT_EQ(s.actions[0].kind, K::Slots) << c.text;
    EXPECT_EQ(s.actions[0].slot_action, c.action) << c.text;
    EXPECT_EQ(s.actions[0].slot, c.slot) << c.text;
  }
}

TEST(InputScript, KeyNames) {
  EXPECT_EQ(KeyCodeForName("enter"), 0x0Du);
  EXPECT_EQ(KeyCodeForName("esc"), 0x1Bu);
  EXPECT_EQ(KeyCodeForName("space"), 0x20u);
  EXPECT_EQ(KeyCodeForName("left"), 0x25u);
  EXPECT_EQ(KeyCodeForName("down"), 0x28u);
  EXPECT_EQ(KeyCodeForName("num2"), 0x62u);
  EXPECT_EQ(KeyCodeForName("f12"), 0x7Bu);
  EXPECT_EQ(KeyCodeForName("7"), static_cast<uint32_t>('7'));
  // 0 is the result for an unknown name, so no real key may use that code.
  EXPECT_EQ(KeyCodeForName("?"), 0u);
}

TEST(InputScript, TheWheelF1AndTheControllersY) {
  InputScript s = ParseInputScript("wheel up\nwheel down\nkey f1\nkey pad-y\n");
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.actions.size(), 4u);
  EXPECT_EQ(s.actions[0].kind, K::Wheel);
  // One notch up is +1 and one notch down is -1.
  EXPECT_EQ(s.actions[0].delta, 1);
  EXPECT_EQ(s.actions[1].delta, -1);
  EXPECT_EQ(s.actions[2].key, 0x70u);
  EXPECT_EQ(s.actions[3].key, 0xC6u);
  // "wheel left" has the right number of words, so it gets the usage message; "wheel" alone fails
  // the count first.
  EXPECT_EQ(ParseInputScript("wheel left\n").error, "input script line 1: expected: wheel up|down");
  EXPECT_EQ(ParseInputScript("wheel\n").error, "input script line 1: wrong number of words after \"wheel\"");
}

}  // namespace
}  // namespace quillo
