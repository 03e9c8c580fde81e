/*
 * Carries message bodies over a byte stream, each behind a header giving its length. ReadMessage
 * takes header lines up to a blank one, then exactly the announced number of bytes; an empty
 * result tells the caller to stop reading.
 */
#include "app/lsp/framing.h"

#include <cstdlib>
#include <istream>
#include <ostream>

#include "app/lint/text.h"

namespace quillo::lsp {

std::optional<std::string> ReadMessage(std::istream& in) {
  constexpr std::string_view kLength = "content-length:";
  // A body larger than this is no editor's: the stream is taken as broken.
  constexpr unsigned long kMostBytes = 256ul << 20;
  std::optional<unsigned long> length;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (!length) continue;  // blank lines between messages
      break;
    }
    // The header's name is matched in any letter case, and other headers are passed over.
    if (lint::Lower(line.substr(0, kLength.size())) == kLength) {
      char* end = nullptr;
      unsigned long n = std::strtoul(line.c_str() + kLength.size(), &end, 10);
      if (end == line.c_str() + kLength.size() || n > kMostBytes) return std::nullopt;
      length = n;
    }
  }
  if (!in || !length) return std::nullopt;
  std::string body(*length, '\0');
  in.read(body.data(), static_cast<std::streamsize>(body.size()));
  // A stream that ends inside a body gives nothing rather than a cut message.
  if (static_cast<unsigned long>(in.gcount()) != *length) return std::nullopt;
  return body;
}

void WriteMessage(std::ostream& out, std::string_view body) {
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}

}  // namespace quillo::lsp
