/*
 * Cuts a script's bytes into lines, collects its labels, and tells whether a jump tag finds one or
 * which was likely meant. ReadScript fills the lines first, then walks them for labels and indexes
 * these by stored name. HasLabel searches that index; the hints compare names as written.
 */
#include "app/lint/script_model.h"

#include <cstring>

#include "app/lint/text.h"
#include "core/bytes.h"
#include "reader/script_file.h"

namespace quillo::lint {

Script ReadScript(std::string name, const std::vector<uint8_t>& data) {
  Script s;
  s.name = std::move(name);
  int number = 1;
  bool continued = false;  // the previous part did not end its line
  for (size_t pos = 0; pos < data.size();) {
    size_t n = LineLengthAt(data, pos);
    Line l;
    const char* bytes = reinterpret_cast<const char*>(data.data() + pos);
    l.text.assign(bytes, strnlen(bytes, n));
    l.number = number;
    l.bytes = n;
    bool ends = data[pos + n - 1] == '\n';
    // A last line without LF is not split, as nothing follows it. A 200-byte line gives two parts,
    // both split, under one number.
    l.split = (!ends && pos + n < data.size()) || continued;
    continued = !ends;
    s.lines.push_back(std::move(l));
    if (ends) ++number;
    pos += n;
  }
  for (const Line& l : s.lines) {
    if (First(l.text) != ':') continue;
    Label label;
    LabelNameOf(l.text.c_str(), label.name);
    label.line = l.number;
    label.written = std::string(WithoutLineEnd(std::string_view(l.text).substr(1)));
    // Taken before the push below, the size is the new label's index. Of duplicate names emplace
    // keeps the first.
    s.by_name.emplace(std::string(FieldText(label.name)), s.labels.size());
    s.labels.push_back(std::move(label));
  }
  return s;
}

bool HasLabel(const Script& s, const char (&tag)[kLabelNameSize]) {
  // The names as text find the candidate; the jump's own comparison decides.
  auto found = s.by_name.find(std::string(FieldText(tag)));
  return found != s.by_name.end() && LabelAnswers(s.labels[found->second].name, tag);
}

std::string ShortLabelHint(const Script& s, std::string_view wanted) {
  for (const Label& l : s.labels) {
    if (l.written == wanted && l.written.size() < 8) {
      return " (that label is shorter than 8 characters, and a name read as a word finds only labels of 8 or "
             "more: pad it with _)";
    }
  }
  return "";
}

std::string LabelHint(const Script& s, std::string_view wanted, bool as_word) {
  // Tried first, because the loop below would match the same label and name it without the reason.
  if (as_word) {
    if (std::string hint = ShortLabelHint(s, wanted); !hint.empty()) return hint;
  }
  std::string w = Lower(Trimmed(wanted));
  if (w.empty()) return "";
  for (const Label& l : s.labels) {
    if (Lower(Trimmed(l.written)) == w) return " (" + Quote(l.written) + "?)";
  }
  // A slip of one or two characters.
  const Label* nearest = nullptr;
  // With the strict test, only distances 0 to 2 pass, and the earliest label wins a tie.
  size_t best = 3;
  for (const Label& l : s.labels) {
    size_t d = Distance(Trimmed(l.written), w);
    if (d < best) best = d, nearest = &l;
  }
  return nearest ? " (" + Quote(nearest->written) + "?)" : "";
}

}  // namespace quillo::lint
