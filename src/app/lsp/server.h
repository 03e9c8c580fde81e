#pragma once
// The language server ("quillo --lsp"): the author's check as diagnostics
// while a script is edited, a label's definition and the jumps to it, the
// command names with their line forms, and a word on the command under the
// pointer. Scripts come from the editor in UTF-8 and are checked as the
// Shift-JIS the engine reads; positions count UTF-16 code units.

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/lsp/document.h"
#include "reader/dispatcher.h"

namespace quillo::lsp {

class Server {
 public:
  // What hover says of a command beyond its line form (Markdown; empty:
  // nothing more). Nothing by default.
  using Reference = std::function<std::string(const Command&)>;
  void SetReference(Reference r) { reference_ = std::move(r); }

  // Handles one message; what it answers (replies and notifications) is
  // written to `out`. False once "exit" came.
  bool Handle(std::string_view body, std::ostream& out);

  // The exit code "exit" asks for: 0 after "shutdown", 1 without.
  int exit_code() const { return shut_down_ ? 0 : 1; }

 private:
  nlohmann::json Request(const std::string& method, const nlohmann::json& params);
  void Notification(const std::string& method, const nlohmann::json& params, std::ostream& out);
  void Publish(const Document& d, std::ostream& out);
  const Document* DocumentOf(const nlohmann::json& params) const;
  nlohmann::json Definition(const nlohmann::json& params) const;
  nlohmann::json References(const nlohmann::json& params) const;
  nlohmann::json Hover(const nlohmann::json& params) const;

  std::map<std::string, Document> documents_;
  Reference reference_;
  bool shut_down_ = false;
  bool exited_ = false;
};

// Serves the messages on `in` until "exit" or the stream's end; returns the
// program's exit code.
int RunServer(std::istream& in, std::ostream& out);

}  // namespace quillo::lsp
