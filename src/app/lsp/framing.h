#pragma once
// The language server's wire: JSON-RPC messages, each behind a header of
// "Content-Length: N" and a blank line, as editors write them on the
// server's standard input and read them from its output.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace quillo::lsp {

// The body of the next message on `in`; nothing at the end of the stream
// or when the header gives no length (the stream is then of no use).
std::optional<std::string> ReadMessage(std::istream& in);

// Writes `body` behind its header and flushes it.
void WriteMessage(std::ostream& out, std::string_view body);

}  // namespace quillo::lsp
