#pragma once
// Scripts as the reader takes them: the lines LineBuf holds one by one, and
// the labels as the table builder stores them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/labels.h"

namespace quillo::lint {

struct Line {
  std::string text;    // as LineBuf holds it: at most 127 bytes up to the first LF, cut at a zero byte
  int number = 0;      // the line in the file, as an editor counts
  size_t bytes = 0;    // the bytes the reader took
  bool split = false;  // part of a line longer than the reader takes at a time
};

struct Label {
  char name[kLabelNameSize] = {};  // as the table builder stores it
  int line = 0;
  std::string written;  // the name as it stands after the colon
};

struct Script {
  std::string name;  // as in the game folder
  std::vector<Line> lines;
  std::vector<Label> labels;
  std::unordered_map<std::string, size_t> by_name;  // a stored name and its first label
};

Script ReadScript(std::string name, const std::vector<uint8_t>& data);

// Whether a jump to `tag` finds a label in `s`.
bool HasLabel(const Script& s, const char (&tag)[kLabelNameSize]);

// A label written as `wanted` but shorter than 8 characters, which keeps
// its line end and so never answers a name read as a word.
std::string ShortLabelHint(const Script& s, std::string_view wanted);

// A likely meaning for a label name no label answers.
std::string LabelHint(const Script& s, std::string_view wanted, bool as_word);

}  // namespace quillo::lint
