#include "platform/headless/input_script.h"

#include <charconv>
#include <sstream>

#include "platform/message.h"
#include "platform/platform.h"

namespace quillo {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <typename T>
bool Number(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

uint32_t KeyCodeForName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint32_t>(c);
    return 0;
  }
  struct Named {
    const char* name;
    uint32_t code;
  };
  static constexpr Named kNames[] = {
      {"enter", vk::kReturn},   {"esc", vk::kEscape}, {"space", vk::kSpace}, {"ctrl", vk::kControl},
      {"left", vk::kLeft},      {"up", vk::kUp},      {"right", vk::kRight}, {"down", vk::kDown},
      {"f1", vk::kF1},          {"f11", vk::kF11},    {"f12", vk::kF12},     {"pad-y", vk::kGamepadY},
      {"backspace", vk::kBack},
  };
  for (const Named& n : kNames) {
    if (name == n.name) return n.code;
  }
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

InputScript ParseInputScript(std::string_view text) {
  InputScript script;
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size() && script.error.empty()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (line.size() > kMaxInputLineBytes) {
      script.error = "input script line " + std::to_string(number) + ": longer than " +
                     std::to_string(kMaxInputLineBytes) + " bytes";
      break;
    }
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    InputAction a;
    a.line = number;
    std::string_view verb = w[0];
    auto fail = [&](std::string_view why) {
      std::ostringstream ss;
      ss << "input script line " << number << ": " << why;
      script.error = ss.str();
    };
    auto args = [&](size_t lo, size_t hi) {
      if (w.size() - 1 < lo || w.size() - 1 > hi) {
        fail("wrong number of words after \"" + EscapedForTerminal(verb) + "\"");
        return false;
      }
      return true;
    };
    auto point = [&]() {
      if (!args(2, 2) || !Number(w[1], a.x) || !Number(w[2], a.y)) {
        if (script.error.empty()) fail("expected two numbers X Y");
        return false;
      }
      return true;
    };
    auto hold = [&](size_t i) {
      if (w.size() > i && !Number(w[i], a.ms)) {
        fail("expected a number of milliseconds");
        return false;
      }
      return true;
    };
    if (verb == "wait") {
      if (!args(1, 1) || !Number(w[1], a.ms)) {
        if (script.error.empty()) fail("expected: wait MS");
        break;
      }
      a.kind = InputAction::Kind::Wait;
    } else if (verb == "move" || verb == "click" || verb == "rclick") {
      if (!point()) break;
      a.kind = verb == "move"    ? InputAction::Kind::Move
               : verb == "click" ? InputAction::Kind::Click
                                 : InputAction::Kind::RClick;
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
      if (!args(1, 1)) break;
      a.key = KeyCodeForName(w[1]);
      if (a.key == 0) {
        fail("unknown key name \"" + EscapedForTerminal(w[1]) + "\"");
        break;
      }
      a.kind = verb == "key"       ? InputAction::Kind::Key
               : verb == "keydown" ? InputAction::Kind::KeyDown
                                   : InputAction::Kind::KeyUp;
    } else if (verb == "answer") {
      if (!args(1, 2) || !hold(2)) break;
      if (w[1] == "yes")
        a.answer = mb::kIdYes;
      else if (w[1] == "no")
        a.answer = mb::kIdNo;
      else if (w[1] == "ok")
        a.answer = mb::kIdOk;
      else {
        fail("expected: answer yes|no|ok [MS]");
        break;
      }
      a.kind = InputAction::Kind::Answer;
    } else if (verb == "choose") {
      if (!args(1, 2) || !hold(2)) break;
      uint32_t id = 0;
      if (w[1] == "none")
        a.choice = std::nullopt;
      else if (Number(w[1], id))
        a.choice = id;
      else {
        fail("expected: choose ID|none [MS]");
        break;
      }
      a.kind = InputAction::Kind::Choose;
    } else if (verb == "command") {
      if (!args(1, 1) || !Number(w[1], a.command)) {
        if (script.error.empty()) fail("expected: command ID");
        break;
      }
      a.kind = InputAction::Kind::Command;
    } else if (verb == "focus") {
      if (!args(1, 1) || (w[1] != "on" && w[1] != "off")) {
        if (script.error.empty()) fail("expected: focus on|off");
        break;
      }
      a.on = w[1] == "on";
      a.kind = InputAction::Kind::Focus;
    } else if (verb == "wheel") {
      if (!args(1, 1) || (w[1] != "up" && w[1] != "down")) {
        if (script.error.empty()) fail("expected: wheel up|down");
        break;
      }
      a.delta = w[1] == "up" ? 1 : -1;
      a.kind = InputAction::Kind::Wheel;
    } else if (verb == "music-end") {
      if (!args(0, 0)) break;
      a.kind = InputAction::Kind::MusicEnd;
    } else if (verb == "screenshot") {
      if (!args(1, 1)) break;
      a.file = std::string(w[1]);
      a.kind = InputAction::Kind::Screenshot;
    } else if (verb == "until-idle") {
      if (!args(0, 0)) break;
      a.kind = InputAction::Kind::UntilIdle;
    } else if (verb == "memory") {
      if (!args(0, 0)) break;
      a.kind = InputAction::Kind::Memory;
    } else if (verb == "quit") {
      if (!args(0, 0)) break;
      a.kind = InputAction::Kind::Quit;
    } else {
      fail("unknown action \"" + EscapedForTerminal(verb) + "\"");
      break;
    }
    script.actions.push_back(std::move(a));
  }
  return script;
}

}  // namespace quillo
