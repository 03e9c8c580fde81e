/*
 * Answers an editor's JSON-RPC messages about open scripts. RunServer reads one body at a time and
 * hands it to Handle, which sends it to Request when it has an id and to Notification when it has
 * none. Notifications keep the map of documents up to date and publish diagnostics after each
 * change; requests look a document up there by its URI and read it afresh. Handle turns a Failure
 * or a JSON exception into an error reply, so the handlers can simply throw.
 */
#include "app/lsp/server.h"

#include <istream>
#include <ostream>
#include <set>

#include "app/lint/command_words.h"
#include "app/lint/script_model.h"
#include "app/lint/text.h"
#include "app/lsp/check.h"
#include "app/lsp/framing.h"
#include "app/lsp/reference.h"
#include "reader/labels.h"
#include "script/commands.h"

namespace quillo::lsp {
namespace {

using nlohmann::json;

constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;

// What went wrong with a request, answered as the protocol's error.
struct Failure {
  int code;
  std::string message;
};

void Send(std::ostream& out, const json& message) { WriteMessage(out, message.dump()); }

json Capabilities() {
  // Change kind 1 asks the editor for the whole text on each edit; the didChange branch relies on
  // it, as it applies no partial ranges.
  return {{"textDocumentSync", {{"openClose", true}, {"change", 1}}},
          {"definitionProvider", true},
          {"referencesProvider", true},
          {"hoverProvider", true},
          {"completionProvider", json::object()}};
}

json Location(const std::string& uri, int line, int start, int end) {
  return {
      {"uri", uri},
      {"range", {{"start", {{"line", line}, {"character", start}}}, {"end", {{"line", line}, {"character", end}}}}}};
}

// The label a word names in `s`: the one a jump to it finds, or else the one
// written so (a short label, which the check reports).
const lint::Label* LabelNamed(const lint::Script& s, std::string_view word) {
  char tag[kLabelNameSize];
  TagOf(word, tag);
  for (const lint::Label& l : s.labels) {
    if (LabelAnswers(l.name, tag)) return &l;
  }
  // This pass runs only after no label has answered to the tag, so a label a jump would reach wins
  // over one that merely has the same spelling.
  for (const lint::Label& l : s.labels) {
    if (l.written == word) return &l;
  }
  return nullptr;
}

json Completion() {
  json items = json::array();
  std::set<std::string, std::less<>> seen;
  for (const Command& c : CommandTable()) {
    std::string word(lint::CommandWord(c));
    // Several rows can share a word; the first row in the table supplies the one item shown for
    // it.
    if (word.empty() || !seen.insert(word).second) continue;
    // The row's scan format, or for a row that reads its line itself the
    // line form its reference entry gives.
    std::string shape = c.format ? c.format : ReferenceLineForm(c);
    if (shape.empty()) shape = c.name;
    items.push_back({{"label", word}, {"kind", 14}, {"detail", shape}, {"insertText", word}});
  }
  return {{"isIncomplete", false}, {"items", items}};
}

}  // namespace

// Gives null for a URI that is not open. Missing or mistyped fields throw from `at` or `get`,
// which Handle answers as an error.
const Document* Server::DocumentOf(const json& params) const {
  auto found = documents_.find(params.at("textDocument").at("uri").get<std::string>());
  return found == documents_.end() ? nullptr : &found->second;
}

json Server::Definition(const json& params) const {
  const Document* d = DocumentOf(params);
  if (!d) return nullptr;
  Word w = WordAt(*d, params.at("position").at("line"), params.at("position").at("character"));
  if (w.text.empty()) return nullptr;
  lint::Script s = lint::ReadScript(d->name, std::vector<uint8_t>(d->sjis.begin(), d->sjis.end()));
  const lint::Label* l = LabelNamed(s, w.text);
  if (!l) return nullptr;
  int line = l->line - 1;
  return Location(d->uri, line, 0, Utf16Length(d->lines[line]));
}

json Server::References(const json& params) const {
  json found = json::array();
  const Document* d = DocumentOf(params);
  if (!d) return found;
  Word w = WordAt(*d, params.at("position").at("line"), params.at("position").at("character"));
  if (w.text.empty()) return found;
  lint::Script s = lint::ReadScript(d->name, std::vector<uint8_t>(d->sjis.begin(), d->sjis.end()));
  const lint::Label* l = LabelNamed(s, w.text);
  if (!l) return found;
  // An editor that sends no context gets the jumps without the declaration.
  bool declaration = params.value("/context/includeDeclaration"_json_pointer, false);
  // The search uses the label's spelling on its own line, not the word under the pointer.
  for (const Word& at : Occurrences(*d, l->written)) {
    bool label_line = lint::First(d->lines[at.line]) == ':';
    // Lines beginning with a colon are label lines and no jumps. The one kept is the label's own
    // line, and only when the declaration was asked for.
    if (label_line && !(declaration && at.line == l->line - 1)) continue;
    found.push_back(Location(d->uri, at.line, at.start, at.end));
  }
  return found;
}

json Server::Hover(const json& params) const {
  const Document* d = DocumentOf(params);
  if (!d) return nullptr;
  Word w = WordAt(*d, params.at("position").at("line"), params.at("position").at("character"));
  if (w.text.empty()) return nullptr;
  for (const Command& c : CommandTable()) {
    // The comparison minds letter case, and the first row with this word gives the answer.
    if (lint::CommandWord(c) != w.text) continue;
    std::string text = "```\n" + std::string(c.format ? c.format : c.name) + "\n```";
    if (reference_) {
      std::string more = reference_(c);
      if (!more.empty()) text += "\n\n" + more;
    }
    return {{"contents", {{"kind", "markdown"}, {"value", text}}},
            {"range", Location(d->uri, w.line, w.start, w.end)["range"]}};
  }
  return nullptr;
}

json Server::Request(const std::string& method, const json& params) {
  // Once shut down, each further request is refused, "initialize" too. Notifications do not pass
  // through here, so "exit" still gets in.
  if (shut_down_) throw Failure{kInvalidRequest, "the server is shut down"};
  if (method == "initialize") {
    return {{"capabilities", Capabilities()}, {"serverInfo", {{"name", "quillo"}}}};
  }
  if (method == "shutdown") {
    // The flag also decides the exit code: 0 when "exit" follows, 1 when it comes without a
    // shutdown.
    shut_down_ = true;
    return nullptr;
  }
  if (method == "textDocument/definition") return Definition(params);
  if (method == "textDocument/references") return References(params);
  if (method == "textDocument/hover") return Hover(params);
  if (method == "textDocument/completion") return Completion();
  throw Failure{kMethodNotFound, "no method " + method};
}

void Server::Publish(const Document& d, std::ostream& out) {
  json params = {{"uri", d.uri}, {"diagnostics", CheckDocument(d)}};
  Send(out, {{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", params}});
}

// Methods not named here are passed over in silence, as a notification has no id to send an error
// to.
void Server::Notification(const std::string& method, const json& params, std::ostream& out) {
  if (method == "exit") {
    exited_ = true;
  } else if (method == "textDocument/didOpen") {
    const json& item = params.at("textDocument");
    std::string uri = item.at("uri");
    // Opening a URI that is already in the map replaces its document whole, so lines, bytes and
    // unencodable characters always come from the same text.
    documents_[uri] = MakeDocument(uri, item.at("text").get<std::string>());
    Publish(documents_[uri], out);
  } else if (method == "textDocument/didChange") {
    std::string uri = params.at("textDocument").at("uri");
    const json& changes = params.at("contentChanges");
    if (changes.empty()) return;
    // The whole text each time: the last change holds it.
    documents_[uri] = MakeDocument(uri, changes.back().at("text").get<std::string>());
    Publish(documents_[uri], out);
  } else if (method == "textDocument/didClose") {
    std::string uri = params.at("textDocument").at("uri");
    documents_.erase(uri);
    // An empty list clears the marks the editor still shows for the closed script.
    Send(out, {{"jsonrpc", "2.0"},
               {"method", "textDocument/publishDiagnostics"},
               {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
  }
}

bool Server::Handle(std::string_view body, std::ostream& out) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line tests along with JSON that is no object.
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    // The id is null because none could be read, and returning true keeps the server running after
    // one bad message.
    Send(out, {{"jsonrpc", "2.0"}, {"id", nullptr}, {"error", {{"code", kParseError}, {"message", "no JSON"}}}});
    return true;
  }
  std::string method = message.value("method", "");
  json params = message.value("params", json::object());
  // The presence of an id alone separates a request, which gets one reply, from a notification,
  // which gets none.
  bool request = message.contains("id");
  try {
    if (!request) {
      Notification(method, params, out);
      return !exited_;
    }
    json result = Request(method, params);
    Send(out, {{"jsonrpc", "2.0"}, {"id", message["id"]}, {"result", result}});
  } catch (const Failure& f) {
    Send(out, {{"jsonrpc", "2.0"}, {"id", message["id"]}, {"error", {{"code", f.code}, {"message", f.message}}}});
  } catch (const json::exception& e) {
    // A notification with malformed params is dropped without a reply, and the server goes on.
    if (!request) return !exited_;
    Send(out, {{"jsonrpc", "2.0"}, {"id", message["id"]}, {"error", {{"code", -32602}, {"message", e.what()}}}});
  }
  return !exited_;
}

int RunServer(std::istream& in, std::ostream& out) {
  Server server;
  // Set before the first message, or hover would show just the command's line form.
  server.SetReference(ReferenceEntry);
  while (std::optional<std::string> body = ReadMessage(in)) {
    if (!server.Handle(*body, out)) return server.exit_code();
  }
  return 1;  // the editor went away without "exit"
}

}  // namespace quillo::lsp
