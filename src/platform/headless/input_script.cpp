/*
 * Script text goes in and a list of typed actions comes out, or one message naming the line that
 * could not be read. ParseInputScript cuts the text into lines, drops comments and trailing
 * blanks, splits what is left into words and hands them to an ActionParser, which fills one
 * InputAction or writes the error. The first error ends the parse. Words are views into the
 * script's text, not copies, so that text must stay alive until the parse returns.
 */
#include "platform/headless/input_script.h"

#include <charconv>
#include <sstream>

#include "platform/message.h"
#include "platform/platform.h"

namespace quillo {
namespace {

// Runs of spaces and tabs count as one separator, so "wait  50" gives "wait" and "50". The views
// returned point into `line`.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of the line leave `start` at the end with nothing after it; the test keeps
    // that from becoming an empty word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <typename T>
bool Number(std::string_view s, T& out) {
  // from_chars skips no blanks and takes no plus sign, and it reports a value too large for T as
  // an error. The end pointer must also reach the end of the word: "12x" parses as 12 but stops at
  // the "x", so it is refused, though `out` has been written by then.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

uint32_t KeyCodeForName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    // Letters share their virtual-key codes with upper-case ASCII, so "c" gives 2 + 65 = 67, the
    // same as "C". Longer names are compared exactly, and "Enter" is not "enter".
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint32_t>(c);
    return 0;
  }
  struct Named {
    const char* name;
    uint32_t code;
  };
  static constexpr Named kNames[] = {
      {"enter", vk::kReturn},
      {"esc", vk::kEscape},
      {"space", vk::kSpace},
      {"ctrl", vk::kControl},
      {"left", vk::kLeft},
      {"up", vk::kUp},
      {"right", vk::kRight},
      {"down", vk::kDown},
      {"f1", vk::kF1},
      {"f11", vk::kF11},
      {"f12", vk::kF12},
      {"pad-y", vk::kGamepadY},
      {"backspace", vk::kBack},
      {"tab", vk::kTab},
      {"pageup", vk::kPrior},
      {"pagedown", vk::kNext},
      {"f2", vk::kF2},
      {"f3", vk::kF3},
      {"f5", vk::kF5},
      {"f9", vk::kF9},
      {"pad-lt", vk::kGamepadLeftTrigger},
      {"pad-view", vk::kGamepadView},
      {"pad-up", vk::kGamepadDpadUp},
      {"pad-down", vk::kGamepadDpadDown},
      {"pad-left", vk::kGamepadDpadLeft},
      {"pad-right", vk::kGamepadDpadRight},
      {"pad-a", vk::kGamepadA},
      {"pad-b", vk::kGamepadB},
  };
  for (const Named& n : kNames) {
    if (name == n.name) return n.code;
  }
  // "num0" to "num9" are computed, not listed: "num7" is kNumpad0 + 7, which needs the ten codes
  // to be consecutive.
  if (name.size() == 4 && name.substr(0, 3) == "num" && name[3] >= '0' && name[3] <= '9') {
    return vk::kNumpad0 + static_cast<uint32_t>(name[3] - '0');
  }
  return 0;
}

std::string EscapedForTerminal(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, a byte above 0x7f would be negative and its shifted value would index
    // before kHex. As unsigned, byte 0x1b splits into 1 and 11 and comes out as \x1b.
    auto b = static_cast<unsigned char>(c);
    if (b == '\\' || b == '"') {
      out += '\\';
      out += c;
    } else if (b >= 0x20 && b < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

namespace {

// One line's action: its words read into `a`, or `error` said.
class ActionParser {
 public:
  // Keeps references, so the words, the action and the error string must outlive the parser. There
  // must be at least one word, since Parse reads the first unasked, and `error` must start empty,
  // or Check would keep the old message.
  ActionParser(const std::vector<std::string_view>& words, int number, InputAction& a, std::string& error)
      : w_(words), number_(number), a_(a), error_(error) {}

  // False once the line is found wrong (the error says how).
  bool Parse() {
    std::string_view verb = w_[0];
    if (verb == "wait") return Wait();
    if (verb == "move" || verb == "click" || verb == "rclick") return Pointer();
    if (verb == "key" || verb == "keydown" || verb == "keyup") return Key();
    if (verb == "answer") return Answer();
    if (verb == "choose") return Choose();
    if (verb == "command") return Command();
    if (verb == "focus") return Focus();
    if (verb == "wheel") return Wheel();
    if (verb == "screenshot") return Screenshot();
    if (verb == "slots") return Slots();
    // Verbs that take no words differ in their kind alone, so a table serves them; a new one needs
    // just a row here.
    struct Bare {
      const char* verb;
      InputAction::Kind kind;
    };
    static constexpr Bare kBare[] = {{"music-end", InputAction::Kind::MusicEnd},
                                     {"until-idle", InputAction::Kind::UntilIdle},
                                     {"memory", InputAction::Kind::Memory},
                                     {"quit", InputAction::Kind::Quit},
                                     {"close-button", InputAction::Kind::CloseButton},
                                     {"reload", InputAction::Kind::Reload}};
    for (const Bare& b : kBare) {
      if (verb != b.verb) continue;
      if (!Args(0, 0)) return false;
      a_.kind = b.kind;
      return true;
    }
    Fail("unknown action \"" + EscapedForTerminal(verb) + "\"");
    return false;
  }

 private:
  void Fail(std::string_view why) {
    std::ostringstream ss;
    ss << "input script line " << number_ << ": " << why;
    error_ = ss.str();
  }
  // Fails unless `lo` to `hi` words follow the verb.
  bool Args(size_t lo, size_t hi) {
    // The verb itself is not counted. The subtraction cannot wrap, because a line without words
    // does not get this far.
    if (w_.size() - 1 < lo || w_.size() - 1 > hi) {
      Fail("wrong number of words after \"" + EscapedForTerminal(w_[0]) + "\"");
      return false;
    }
    return true;
  }
  // Fails with `expected` unless the words are right (a wrong number of them
  // says so itself).
  bool Check(bool right, std::string_view expected) {
    // The arguments of `right` have run before this, so Args may have written its message already;
    // that more exact one is kept.
    if (!right && error_.empty()) Fail(expected);
    return right;
  }
  // The milliseconds the `i`th word may give.
  bool Hold(size_t i) {
    // A missing word is no error: `ms` keeps its default of 0.
    if (w_.size() > i && !Number(w_[i], a_.ms)) {
      Fail("expected a number of milliseconds");
      return false;
    }
    return true;
  }

  bool Wait() {
    a_.kind = InputAction::Kind::Wait;
    // Args has to come first: the && stops there on a wrong count, before w_[1] is read. The other
    // verbs rely on the same order.
    return Check(Args(1, 1) && Number(w_[1], a_.ms), "expected: wait MS");
  }
  bool Pointer() {
    std::string_view verb = w_[0];
    // The kind is set before the numbers are checked. That does no harm, since an action whose
    // line fails is dropped by ParseInputScript.
    a_.kind = verb == "move"    ? InputAction::Kind::Move
              : verb == "click" ? InputAction::Kind::Click
                                : InputAction::Kind::RClick;
    return Check(Args(2, 2) && Number(w_[1], a_.x) && Number(w_[2], a_.y), "expected two numbers X Y");
  }
  bool Key() {
    std::string_view verb = w_[0];
    if (!Args(1, 1)) return false;
    a_.key = KeyCodeForName(w_[1]);
    // 0 is KeyCodeForName's answer for an unknown name, so it can't stand for a key here.
    if (a_.key == 0) {
      Fail("unknown key name \"" + EscapedForTerminal(w_[1]) + "\"");
      return false;
    }
    a_.kind = verb == "key"       ? InputAction::Kind::Key
              : verb == "keydown" ? InputAction::Kind::KeyDown
                                  : InputAction::Kind::KeyUp;
    return true;
  }
  bool Answer() {
    // The time is optional and is checked before the answer word: "answer yes 250" sets kIdYes and
    // 250 ms, while "answer maybe x" complains of the milliseconds.
    if (!Args(1, 2) || !Hold(2)) return false;
    if (w_[1] == "yes")
      a_.answer = mb::kIdYes;
    else if (w_[1] == "no")
      a_.answer = mb::kIdNo;
    else if (w_[1] == "ok")
      a_.answer = mb::kIdOk;
    else if (w_[1] == "keys")
      a_.answer = 0;  // the keys that follow answer it
    else
      return Check(false, "expected: answer yes|no|ok [MS]");
    a_.kind = InputAction::Kind::Answer;
    return true;
  }
  bool Choose() {
    if (!Args(1, 2) || !Hold(2)) return false;
    // Read into a plain integer first, as Number can't fill an optional. "choose 0" is thus a
    // choice of id 0, distinct from "none", which holds no value.
    uint32_t id = 0;
    if (w_[1] == "none")
      a_.choice = std::nullopt;
    else if (Number(w_[1], id))
      a_.choice = id;
    else
      return Check(false, "expected: choose ID|none [MS]");
    a_.kind = InputAction::Kind::Choose;
    return true;
  }
  bool Command() {
    a_.kind = InputAction::Kind::Command;
    return Check(Args(1, 1) && Number(w_[1], a_.command), "expected: command ID");
  }
  bool Focus() {
    if (!Check(Args(1, 1) && (w_[1] == "on" || w_[1] == "off"), "expected: focus on|off")) return false;
    a_.on = w_[1] == "on";
    a_.kind = InputAction::Kind::Focus;
    return true;
  }
  bool Wheel() {
    if (!Check(Args(1, 1) && (w_[1] == "up" || w_[1] == "down"), "expected: wheel up|down")) return false;
    a_.delta = w_[1] == "up" ? 1 : -1;
    a_.kind = InputAction::Kind::Wheel;
    return true;
  }
  bool Screenshot() {
    if (!Args(1, 1)) return false;
    // Copied, because the word is a view and the action may outlive the script's text. The name
    // can hold no blank and no "#", both being cut away earlier.
    a_.file = std::string(w_[1]);
    a_.kind = InputAction::Kind::Screenshot;
    return true;
  }

  bool Slots() {
    constexpr std::string_view kExpected = "expected: slots save|load|delete N, or slots close";
    if (!Args(1, 2)) return false;
    a_.kind = InputAction::Kind::Slots;
    if (w_[1] == "close") return Check(w_.size() == 2, kExpected);
    // A verb's place in this array is its slot_action, so the order matters: "slots load 4" gives
    // slot_action 2 and slot 4. "close" holds place 0 and has already returned above.
    const std::string_view kVerbs[] = {"close", "save", "load", "delete"};
    for (uint8_t k = 1; k < 4; ++k) {
      if (w_[1] == kVerbs[k]) a_.slot_action = k;
    }
    // A slot_action still at 0 means that no verb matched. The slot is a signed int, so "-1" would
    // parse and needs the range test.
    return Check(a_.slot_action != 0 && w_.size() == 3 && Number(w_[2], a_.slot) && a_.slot >= 0, kExpected);
  }

  const std::vector<std::string_view>& w_;
  int number_;
  InputAction& a_;
  std::string& error_;
};

}  // namespace

InputScript ParseInputScript(std::string_view text) {
  InputScript script;
  int number = 0;
  size_t pos = 0;
  // `pos` may equal the size, so empty text and text ending in a newline give one last empty line,
  // which is skipped. After the last line `pos` is size + 1, which ends the loop.
  while (pos <= text.size() && script.error.empty()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    // Measured before the comment and the CR are cut, so both count: 4096 bytes pass, 4097 do not.
    if (line.size() > kMaxInputLineBytes) {
      script.error = "input script line " + std::to_string(number) + ": longer than " +
                     std::to_string(kMaxInputLineBytes) + " bytes";
      break;
    }
    // A "#" starts a comment even inside a word: "wait 5#x" is read as "wait 5".
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    std::vector<std::string_view> w = Words(line);
    // Blank and comment lines give no action but have been counted, so line numbers agree with the
    // script as written.
    if (w.empty()) continue;
    InputAction a;
    a.line = number;
    // The actions read before the bad line stay in the result, so a caller must look at `error`
    // before using them.
    if (!ActionParser(w, number, a, script.error).Parse()) break;
    script.actions.push_back(std::move(a));
  }
  return script;
}

}  // namespace quillo
