/*
 * Cuts single entries out of the command reference carried in the program. ReferenceLineForm
 * searches the entry that ReferenceEntry has already found and trimmed; both give an empty string
 * when there is no match.
 */
#include "app/lsp/reference.h"

#include <string_view>

#include "app/commands_reference.h"

namespace quillo::lsp {

std::string ReferenceEntry(const Command& c) {
  std::string_view doc(reinterpret_cast<const char*>(kCommandsReference), sizeof kCommandsReference - 1);
  // Each entry is headed by the command's name as the table spells it.
  std::string heading = "\n## `" + std::string(c.name) + "`\n";
  // The closing backtick and line feed in the heading keep a name from matching a longer one that
  // begins alike.
  size_t at = doc.find(heading);
  if (at == std::string_view::npos) return {};
  size_t begin = at + heading.size();
  size_t end = doc.find("\n## ", begin);
  std::string_view entry = doc.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
  while (!entry.empty() && (entry.front() == '\n' || entry.front() == ' ')) entry.remove_prefix(1);
  while (!entry.empty() && (entry.back() == '\n' || entry.back() == ' ')) entry.remove_suffix(1);
  return std::string(entry);
}

std::string ReferenceLineForm(const Command& c) {
  static constexpr std::string_view kLine = "**Line:** ";
  std::string entry = ReferenceEntry(c);
  size_t at = entry.find(kLine);
  if (at == std::string::npos) return {};
  at += kLine.size();
  // Without a line feed the count stays larger than what is left, so the text runs to the entry's
  // end.
  return entry.substr(at, entry.find('\n', at) - at);
}

}  // namespace quillo::lsp
