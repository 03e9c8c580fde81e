// sjistool: the build's Shift-JIS converter.
//   sjistool script IN OUT   a UTF-8 script (any line ends) -> Shift-JIS with CR LF
//   sjistool texts IN OUT    a table of UTF-8 texts -> a header of Shift-JIS constants
// Both skip a UTF-8 byte order mark, write the yen sign as byte 0x5C (which
// the engine draws as a yen sign), and fail (exit 1) on a character
// Shift-JIS cannot write, naming it with its line and column, or on an
// output they cannot write.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codec.h"

namespace {

bool ReadAll(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// The input without its UTF-8 byte order mark.
bool ReadText(const char* path, std::string& out) {
  if (!ReadAll(path, out)) return false;
  if (out.rfind("\xEF\xBB\xBF", 0) == 0) out.erase(0, 3);
  return true;
}

int WriteIfChanged(const char* path, const std::string& bytes) {
  std::string old;
  if (ReadAll(path, old) && old == bytes) return 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (out) return 0;
  std::cerr << path << ": cannot write\n";
  return 1;
}

// The length of the UTF-8 sequence starting with `lead`; 0 for no lead byte.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// One line to Shift-JIS, character by character, so that a refusal names
// the character ("U+20AC €") and its column (counted in characters).
bool LineToSjis(const std::string& line, std::string& out, std::string& error) {
  out.clear();
  int column = 0;
  for (size_t at = 0; at < line.size();) {
    ++column;
    auto lead = static_cast<unsigned char>(line[at]);
    size_t length = Utf8Length(lead);
    bool valid = length != 0 && at + length <= line.size();
    for (size_t i = 1; valid && i < length; ++i) valid = (static_cast<unsigned char>(line[at + i]) & 0xC0) == 0x80;
    char buf[96];
    if (!valid) {
      std::snprintf(buf, sizeof buf, "%d: byte 0x%02X is not UTF-8 (convert the file to UTF-8 first)", column, lead);
      error = buf;
      return false;
    }
    std::string character = line.substr(at, length), sjis;
    if (character == "\xC2\xA5") {
      sjis = "\x5C";  // the yen sign: the byte the engine draws as one
    } else if (!quillo::Utf8ToSjis(character, sjis)) {
      static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
      uint32_t code = lead & kLeadBits[length];
      for (size_t i = 1; i < length; ++i) code = code << 6 | (static_cast<unsigned char>(line[at + i]) & 0x3F);
      std::snprintf(buf, sizeof buf, "%d: U+%04X ", column, static_cast<unsigned>(code));
      error = buf + character + " has no Shift-JIS form";
      return false;
    }
    out += sjis;
    at += length;
  }
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

int Script(const char* in_path, const char* out_path) {
  std::string text;
  if (!ReadText(in_path, text)) {
    std::cerr << in_path << ": cannot read\n";
    return 1;
  }
  std::string out;
  int number = 0;
  for (const std::string& line : SplitLines(text)) {
    ++number;
    std::string sjis, error;
    if (!LineToSjis(line, sjis, error)) {
      std::cerr << in_path << ":" << number << ":" << error << "\n";
      return 1;
    }
    if (sjis.size() > 125) {
      std::cerr << in_path << ":" << number << ": warning: " << sjis.size()
                << " bytes; the engine reads lines of at most 125 bytes and splits this one\n";
    }
    out += sjis;
    out += "\r\n";
  }
  return WriteIfChanged(out_path, out);
}

// A Shift-JIS string as a C++ literal: printable ASCII as it is, every other
// byte as a three-digit octal escape (which never swallows the next byte).
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

int Texts(const char* in_path, const char* out_path) {
  std::string text;
  if (!ReadText(in_path, text)) {
    std::cerr << in_path << ": cannot read\n";
    return 1;
  }
  std::string out =
      "// Generated by sjistool from resources/texts.txt: do not edit.\n"
      "#pragma once\n\nnamespace quillo::texts {\n\n";
  int number = 0;
  for (const std::string& line : SplitLines(text)) {
    ++number;
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    size_t eq = line.find('=');
    size_t open = line.find('"');
    size_t close = line.rfind('"');
    if (eq == std::string::npos || open == std::string::npos || close <= open) {
      std::cerr << in_path << ":" << number << ": expected Name = \"text\"\n";
      return 1;
    }
    std::string name = line.substr(start, eq - start);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    std::string value;
    for (size_t i = open + 1; i < close; ++i) {
      if (line[i] == '\\' && i + 1 < close) {
        char e = line[++i];
        value += e == 'n' ? '\n' : e;
      } else {
        value += line[i];
      }
    }
    std::string sjis, error;
    if (!LineToSjis(value, sjis, error)) {
      // The column counts in the text between the quotes.
      std::cerr << in_path << ":" << number << ": in the text, column " << error << "\n";
      return 1;
    }
    out += "// " + line.substr(open, close - open + 1) + "\n";
    out += "inline constexpr char " + name + "[] = " + Literal(sjis) + ";\n";
  }
  out += "\n}  // namespace quillo::texts\n";
  return WriteIfChanged(out_path, out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "script") return Script(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "texts") return Texts(argv[2], argv[3]);
  std::cerr << "usage: sjistool script|texts IN OUT\n";
  return 2;
}
