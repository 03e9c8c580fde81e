// The reference of the commands, docs/commands.md: one entry ("## `Name`")
// for each row of the command table, in the table's order, none for a
// command the table lacks, and the entry each finding of the check names
// stands there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lint/command_words.h"
#include "script/commands.h"

namespace quillo {
namespace {

std::string Reference() {
  std::ifstream in(QUILLO_COMMANDS_DOC, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The names of the entries: the code span of each "## " heading.
std::vector<std::string> EntryNames(const std::string& doc) {
  std::vector<std::string> names;
  std::istringstream in(doc);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## `", 0) != 0) continue;
    size_t end = line.rfind('`');
    names.push_back(end > 3 ? line.substr(4, end - 4) : "");
  }
  return names;
}

// The anchor a heading gets where the Markdown is shown: its text in lower
// case, blanks as hyphens, other punctuation dropped.
std::string HeadingAnchor(const std::string& name) {
  std::string a;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') {
      a += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (c == ' ') {
      a += '-';
    }
  }
  return a;
}

TEST(CommandsReference, HasOneEntryPerRowInTheTablesOrder) {
  std::string doc = Reference();
  ASSERT_FALSE(doc.empty()) << QUILLO_COMMANDS_DOC;
  std::vector<std::string> rows;
  for (const Command& c : CommandTable()) rows.emplace_back(c.name);
  std::vector<std::string> entries = EntryNames(doc);
  for (const std::string& r : rows) {
    if (std::find(entries.begin(), entries.end(), r) == entries.end()) ADD_FAILURE() << "no entry for " << r;
  }
  for (const std::string& e : entries) {
    if (std::find(rows.begin(), rows.end(), e) == rows.end()) ADD_FAILURE() << "an entry for no command: " << e;
  }
  EXPECT_EQ(entries, rows);
}

TEST(CommandsReference, TheEntriesTheCheckNamesStandThere) {
  std::string doc = Reference();
  std::vector<std::string> anchors;
  for (const std::string& e : EntryNames(doc)) anchors.push_back(HeadingAnchor(e));
  for (const Command& c : CommandTable()) {
    std::string a = lint::EntryAnchor(c);
    EXPECT_EQ(lint::EntryPointer(c), "(docs/commands.md#" + a + ")");
    bool heading = std::find(anchors.begin(), anchors.end(), a) != anchors.end();
    bool explicit_id = doc.find("<a id=\"" + a + "\"></a>") != std::string::npos;
    EXPECT_TRUE(heading || explicit_id) << c.name << ": nothing in docs/commands.md is #" << a;
  }
}

}  // namespace
}  // namespace quillo
