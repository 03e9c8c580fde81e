#pragma once
// The check's text helpers: script lines as bytes, Shift-JIS shown in
// UTF-8, words and the distance between them.

#include <cstddef>
#include <string>
#include <string_view>

#include "reader/labels.h"

namespace quillo::lint {

char First(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool IsWordChar(char c);
bool IsDigit(char c);

std::string_view WithoutLineEnd(std::string_view s);
// Without its line end and the blanks and tabs around it.
std::string_view Trimmed(std::string_view s);
// ASCII letters in lower case.
std::string Lower(std::string_view s);

// At most `n` bytes of Shift-JIS text, whole characters only.
std::string_view Head(std::string_view sjis, size_t n);

// Script text as the author reads it: Shift-JIS shown in UTF-8, quoted.
std::string Quote(std::string_view sjis);

// A label tag's name without the line end a short label keeps.
std::string_view TagText(const char (&tag)[kLabelNameSize]);

// The ASCII word a line begins with.
std::string_view LeadingWord(std::string_view line);

// Edit distance, letter case aside.
size_t Distance(std::string_view a, std::string_view b);

}  // namespace quillo::lint
