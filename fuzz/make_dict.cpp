// Writes the script fuzzer's dictionary: the hand-written pieces (block
// lines, labels, file names) followed by every row of the command table,
// as its name, as the part of the name the dispatcher compares, and as a
// whole line in the shape its format reads, with values that reach the
// engine's pictures and files:
//   make_dict HAND.dict OUT.dict

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "script/commands.h"

namespace {

// A dictionary entry: printable ASCII as it is, everything else escaped.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The format with a sample value for each conversion: a picture name for
// a word, small numbers, a colour for a hex value.
std::string Sample(const std::string& format, int variant) {
  static const char* kWords[] = {"A", "other.plt", "START___"};
  static const char* kNumbers[] = {"1", "0", "640", "-1", "99999"};
  std::string out;
  int n = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == 'l')) ++j;
    if (j >= format.size()) break;
    char conv = format[j];
    if (conv == 's')
      out += kWords[(n + variant) % 3];
    else if (conv == 'x' || conv == 'X')
      out += variant == 0 ? "FFFFFF" : "ff0000";
    else
      out += kNumbers[(n + variant) % 5];
    ++n;
    i = j;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_dict HAND.dict OUT.dict\n";
    return 2;
  }
  std::ifstream hand(argv[1], std::ios::binary);
  if (!hand) {
    std::cerr << "make_dict: cannot read " << argv[1] << "\n";
    return 2;
  }
  std::ostringstream out;
  out << hand.rdbuf();
  out << "\n# The command table: names, compared prefixes, lines in each command's shape.\n";
  std::set<std::string> seen;
  auto add = [&](const std::string& entry) {
    if (!entry.empty() && seen.insert(entry).second) out << Quote(entry) << "\n";
  };
  for (const quillo::Command& c : quillo::CommandTable()) {
    std::string name = c.name;
    add(name);
    add(name.substr(0, static_cast<size_t>(c.compared)));
    if (c.format) {
      for (int v = 0; v < 2; ++v) add(Sample(c.format, v) + "\r\n");
    } else {
      add(name + "\r\n");
    }
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out.str();
  file.close();
  if (!file) {
    std::cerr << "make_dict: cannot write " << argv[2] << "\n";
    return 2;
  }
  return 0;
}
