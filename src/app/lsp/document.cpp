/*
 * Builds the Document the language server works on and answers position questions about it.
 * MakeDocument splits the text once into UTF-8 lines for the editor's side and Shift-JIS bytes for
 * the engine's side, keeping the two in step line by line. WordAt and Occurrences then work on the
 * UTF-8 lines by byte offset, and convert to UTF-16 columns only at their edges.
 */
#include "app/lsp/document.h"

#include "app/lint/text.h"
#include "platform/codec.h"

namespace quillo::lsp {
namespace {

// "file:///a/b%20c.plt" -> "/a/b c.plt"; empty for another scheme.
std::string PathOf(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return {};
  std::string path;
  for (size_t i = kScheme.size(); i < uri.size(); ++i) {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // An escape is decoded only when two hex digits follow: "%20" gives 2 * 16 + 0 = 32, a space.
    // A lone or cut-off percent sign stays as written.
    if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      path += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return path;
}

// The UTF-8 sequence's length from its lead byte (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The first character of `utf8` with no Shift-JIS form, as a byte offset.
size_t FirstUnencodable(std::string_view utf8) {
  std::string ignored;
  for (size_t i = 0; i < utf8.size();) {
    // The cap keeps a sequence cut short by the end of the text inside the view.
    size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    if (!Utf8ToSjis(utf8.substr(i, n), ignored)) return i;
    i += n;
  }
  return 0;
}

}  // namespace

int Utf16Length(std::string_view utf8) {
  int units = 0;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
    // A four-byte sequence lies beyond the 16-bit range and takes a surrogate pair, hence two
    // units.
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

size_t ByteAt(std::string_view utf8, int column) {
  int units = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
    units += n == 4 ? 2 : 1;
    // A column inside a surrogate pair falls back to the character's first byte. With "a", a
    // four-byte character and "b", columns 1 and 2 both give byte 1, and column 3 gives byte 5.
    if (units > column) return i;
    i += n;
  }
  return utf8.size();
}

Document MakeDocument(std::string uri, std::string_view text) {
  Document d;
  std::string path = PathOf(uri);
  d.uri = std::move(uri);
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    // A file directly under the root keeps "/" as its folder, since an empty folder means there is
    // none on disk.
    d.folder = path.substr(0, slash == 0 ? 1 : slash);
    d.name = path.substr(slash + 1);
  } else {
    d.name = path.empty() ? "SCRIPT.PLT" : path;
  }
  for (size_t pos = 0; pos <= text.size();) {
    size_t lf = text.find('\n', pos);
    bool ends = lf != std::string_view::npos;
    std::string_view whole = text.substr(pos, ends ? lf - pos : std::string_view::npos);
    std::string_view line = whole;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A final line feed opens no further line: "a\n" gives one line. Empty text still gives one
    // empty line, because `pos` is 0 there.
    if (!ends && whole.empty() && pos == text.size() && pos > 0) break;
    std::string sjis;
    if (!Utf8ToSjis(line, sjis)) {
      size_t at = FirstUnencodable(line);
      std::string_view c = line.substr(at, SequenceLength(static_cast<unsigned char>(line[at])));
      // `lines` has not yet received this line, so its size is this line's index from 0.
      d.unencodable.push_back({static_cast<int>(d.lines.size()), Utf16Length(line.substr(0, at)), std::string(c)});
      // Only the line's content is dropped; its line end is still added below, so line numbers in
      // `sjis` keep matching `lines`.
      sjis.clear();
    }
    d.sjis += sjis;
    d.sjis += whole.substr(line.size());  // the CR a CR LF line keeps
    if (ends) d.sjis += '\n';
    d.lines.emplace_back(line);
    if (!ends) break;
    pos = lf + 1;
  }
  return d;
}

Word WordAt(const Document& d, int line, int column) {
  Word w;
  if (line < 0 || static_cast<size_t>(line) >= d.lines.size()) return w;
  const std::string& l = d.lines[line];
  size_t at = ByteAt(l, column);
  // The scan goes both ways from the pointer, so a pointer just behind a word still finds it:
  // column 3 of "foo = 1" gives "foo".
  size_t begin = at;
  while (begin > 0 && lint::IsWordChar(l[begin - 1])) --begin;
  size_t end = at;
  while (end < l.size() && lint::IsWordChar(l[end])) ++end;
  if (begin == end) return w;
  w.text = l.substr(begin, end - begin);
  w.line = line;
  w.start = Utf16Length(std::string_view(l).substr(0, begin));
  w.end = w.start + Utf16Length(w.text);
  return w;
}

std::vector<Word> Occurrences(const Document& d, std::string_view word) {
  std::vector<Word> found;
  for (size_t n = 0; n < d.lines.size(); ++n) {
    std::string_view l = d.lines[n];
    for (size_t at = l.find(word); at != std::string_view::npos; at = l.find(word, at + 1)) {
      // Both neighbours must be outside the word: "foo" in "foobar foo" is passed over at byte 0
      // and found at byte 7.
      bool starts = at == 0 || !lint::IsWordChar(l[at - 1]);
      bool ends = at + word.size() == l.size() || !lint::IsWordChar(l[at + word.size()]);
      if (!starts || !ends) continue;
      int start = Utf16Length(l.substr(0, at));
      found.push_back({std::string(word), static_cast<int>(n), start, start + Utf16Length(word)});
    }
  }
  return found;
}

}  // namespace quillo::lsp
