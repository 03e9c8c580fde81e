#pragma once
// A script as the editor holds it: UTF-8 text whose positions count lines
// from 0 and columns in UTF-16 code units, beside the Shift-JIS bytes the
// engine and the check read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::lsp {

// A line with no Shift-JIS form: the check reads it as an empty line.
struct Unencodable {
  int line = 0;    // from 0
  int column = 0;  // the character's, in UTF-16 code units
  std::string character;
};

struct Document {
  std::string uri;
  std::string folder;              // the game folder the script stands in (empty: none on disk)
  std::string name;                // the script's file name there
  std::vector<std::string> lines;  // UTF-8, without their line ends
  std::string sjis;                // the whole text as the engine reads it
  std::vector<Unencodable> unencodable;
};

// The document at `uri` ("file://" names a file on disk) with `text`.
Document MakeDocument(std::string uri, std::string_view text);

// The length of UTF-8 text in UTF-16 code units.
int Utf16Length(std::string_view utf8);

// The byte of a UTF-8 line a UTF-16 column falls in (the line's length
// past its end).
size_t ByteAt(std::string_view utf8, int column);

// The ASCII word (a label's or a command's characters) around `column` of
// line `line`, and the column it starts at; empty when none is there.
struct Word {
  std::string text;
  int line = 0;
  int start = 0;  // in UTF-16 code units
  int end = 0;
};
Word WordAt(const Document& d, int line, int column);

// Every whole occurrence of `word` in the document.
std::vector<Word> Occurrences(const Document& d, std::string_view word);

}  // namespace quillo::lsp
