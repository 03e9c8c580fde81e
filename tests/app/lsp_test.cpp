// The language server driven as an editor drives it: framed messages in,
// framed replies and notifications out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/lint.h"
#include "app/lint/command_words.h"
#include "app/lsp/framing.h"
#include "app/lsp/server.h"
#include "script/commands.h"
#include "support/harness.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Drives the language server through string streams: requests and notifications are framed by
// hand, and the framed output is parsed back into JSON. Replies are picked out by request id,
// published diagnostics by their order. The session fixture keeps a temporary folder in which the
// same script text can be saved and linted, so that the server's diagnostics can be compared with
// the check's own. Other tests look at exit codes and error replies, and one hands messages
// straight to a server object to time it.
std::string Frame(const json& message) {
  std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The id makes this a request, and Reply finds the answer by the same number. `params` may be
// null, as it is for shutdown.
json Call(int id, const std::string& method, json params) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}
// Without an id this is a notification, which gets no reply; the tests see it only through its
// effects, such as published diagnostics.
json Tell(const std::string& method, json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}
// Both numbers count from 0, and `character` counts UTF-16 units, as the protocol has it by
// default.
json At(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}}, {"position", {{"line", line}, {"character", character}}}};
}

// The last line gets its line end too. An index into `lines` is therefore also the line number in
// the protocol's positions.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// What the server wrote: its messages in order.
std::vector<json> Messages(const std::string& stream) {
  std::istringstream in(stream);
  std::vector<json> out;
  while (std::optional<std::string> body = lsp::ReadMessage(in)) out.push_back(json::parse(*body));
  return out;
}

// The result refers into `messages`, so that vector must outlive it. Notifications carry no id and
// are passed over.
const json& Reply(const std::vector<json>& messages, int id) {
  for (const json& m : messages) {
    if (m.contains("id") && m["id"] == id) return m;
  }
  // Static, so that the reference handed back stays valid after the return.
  static const json kNone;
  ADD_FAILURE() << "no reply to request " << id;
  return kNone;
}

// Replies have no method, so the empty default leaves them out. The order written is kept: the
// session test reads entry 0 as the open and entry 1 as the change.
std::vector<json> Published(const std::vector<json>& messages) {
  std::vector<json> out;
  for (const json& m : messages) {
    if (m.value("method", "") == "textDocument/publishDiagnostics") out.push_back(m["params"]);
  }
  return out;
}

// A set, so several findings on one line count once and their order does not matter.
std::set<int> DiagnosedLines(const json& params) {
  std::set<int> lines;
  for (const json& d : params["diagnostics"]) lines.insert(d["range"]["start"]["line"].get<int>());
  return lines;
}

class LspSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("quillo-lsp-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id would add its files to the lint.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    uri_ = "file://" + (dir_ / "quill.plt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The check's own findings' lines (from 0) for `lines` saved as the engine reads them.
  std::set<int> LintedLines(const std::vector<std::string>& lines) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before LintGame reads the folder. Binary mode keeps the line ends as Joined wrote them.
    std::ofstream(dir_ / "quill.plt", std::ios::binary) << test::Sjis(Joined(lines));
    std::set<int> found;
    for (const LintFinding& f : LintGame(dir_)) {
      if (f.file == "quill.plt") found.insert(f.line - 1);
    }
    return found;
  }

  fs::path dir_;
  std::string uri_;
};

// The positions and expected lines in the session test are indexes into this list, so inserting a
// line means renumbering them.
const std::vector<std::string> kOpened = {
    ":START___",      // 0
    "GOTO TEAHOUSE",  // 1: no such label yet
    "「はい」",       // 2
    "WaitClick",      // 3
    "MeshMenu(120,372,00FFFF,000000,FFFFFF,000000,0)",
    "    FOREST__ 森へ行く",  // 5
    "}",                      // 6
    ":FOREST__",              // 7
    "「森だ」",               // 8
    "WaitClick",              // 9
};

TEST_F(LspSession, AWholeSessionWithRealFraming) {
  // Lines are only appended, so 0 to 9 keep their numbers in both versions of the script.
  std::vector<std::string> changed = kOpened;
  changed.push_back(":TEAHOUSE");      // 10: now the jump on line 1 finds it
  changed.push_back("「茶屋😀」");      // 11: a character with no Shift-JIS form
  changed.push_back("GOTO TEAHOUSE");  // 12

  // The whole conversation is queued before the server starts. The requests come after didChange,
  // so their answers must reflect the changed text: TEAHOUSE has no label in the opened one.
  std::string in;
  in += Frame(Call(1, "initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}}));
  in += Frame(Tell("initialized", json::object()));
  in += Frame(
      Tell("textDocument/didOpen",
           {{"textDocument", {{"uri", uri_}, {"languageId", "plt"}, {"version", 1}, {"text", Joined(kOpened)}}}}));
  in += Frame(Tell("textDocument/didChange", {{"textDocument", {{"uri", uri_}, {"version", 2}}},
                                              {"contentChanges", {{{"text", Joined(changed)}}}}}));
  in += Frame(Call(2, "textDocument/definition", At(uri_, 1, 7)));  // TEAHOUSE in GOTO
  in += Frame(Call(3, "textDocument/definition", At(uri_, 5, 6)));  // FOREST__ in the menu
  json refs = At(uri_, 10, 3);
  refs["context"] = {{"includeDeclaration", false}};
  in += Frame(Call(4, "textDocument/references", refs));
  in += Frame(Call(5, "textDocument/completion", At(uri_, 3, 0)));
  in += Frame(Call(6, "textDocument/hover", At(uri_, 3, 2)));       // WaitClick
  in += Frame(Call(7, "textDocument/definition", At(uri_, 2, 1)));  // story text: nowhere
  // A header the protocol allows beside the length.
  std::string body = Call(8, "shutdown", nullptr).dump();
  in += "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
  in += Frame(Tell("exit", nullptr));

  std::istringstream input(in);
  std::ostringstream output;
  // The exit code is 0 because shutdown came before exit. The script has not been saved yet, so
  // the server has its text from the messages alone.
  EXPECT_EQ(lsp::RunServer(input, output), 0);
  std::vector<json> out = Messages(output.str());

  EXPECT_TRUE(Reply(out, 1)["result"]["capabilities"]["definitionProvider"].get<bool>());
  // 1 is the protocol's full sync: each change carries the whole text, as the didChange above
  // does.
  EXPECT_EQ(Reply(out, 1)["result"]["capabilities"]["textDocumentSync"]["change"], 1);

  std::vector<json> published = Published(out);
  // An assertion that stops the test, since both entries are indexed below.
  ASSERT_EQ(published.size(), 2u);
  // On open and on the change: the check's findings for the script as it stands.
  EXPECT_EQ(DiagnosedLines(published[0]), LintedLines(kOpened));
  // The comparison above would also hold if both sides missed the dangling jump, so it is looked
  // for by itself.
  EXPECT_TRUE(DiagnosedLines(published[0]).count(1)) << published[0].dump();
  std::set<int> after = DiagnosedLines(published[1]);
  EXPECT_FALSE(after.count(1)) << published[1].dump();
  EXPECT_TRUE(after.count(11));
  for (const json& d : published[1]["diagnostics"]) {
    if (d["range"]["start"]["line"] != 11) continue;
    // 「茶屋 before it: three UTF-16 units; the emoji takes two.
    EXPECT_EQ(d["range"]["start"]["character"], 3);
    EXPECT_EQ(d["range"]["end"]["character"], 5);
    EXPECT_EQ(d["severity"], 1);
  }

  EXPECT_EQ(Reply(out, 2)["result"]["range"]["start"]["line"], 10);
  EXPECT_EQ(Reply(out, 2)["result"]["uri"], uri_);
  EXPECT_EQ(Reply(out, 3)["result"]["range"]["start"]["line"], 7);

  std::set<int> jumps;
  for (const json& l : Reply(out, 4)["result"]) jumps.insert(l["range"]["start"]["line"].get<int>());
  EXPECT_EQ(jumps, (std::set<int>{1, 12}));

  std::map<std::string, std::string> items;
  // Labels map to details, so the checks below do not depend on the order of the list.
  for (const json& i : Reply(out, 5)["result"]["items"]) items[i["label"]] = i["detail"];
  for (const Command& c : CommandTable()) {
    std::string word(lint::CommandWord(c));
    if (word.empty()) continue;  // a row written as no word
    ASSERT_TRUE(items.count(word)) << word;
  }
  EXPECT_EQ(items["CheckFlg"], "CheckFlg( %s )");
  // A row that reads its line itself has the shape its reference entry gives.
  EXPECT_EQ(items["GOTO"].rfind("`GOTO LABEL`", 0), 0u) << items["GOTO"];

  std::string hover = Reply(out, 6)["result"]["contents"]["value"].get<std::string>();
  EXPECT_NE(hover.find("WaitClick"), std::string::npos);
  // The command reference's entry follows the line form.
  EXPECT_NE(hover.find("**Does:** Waits for a click"), std::string::npos) << hover;
  EXPECT_TRUE(Reply(out, 7)["result"].is_null());
  EXPECT_TRUE(Reply(out, 8)["result"].is_null());
  EXPECT_FALSE(Reply(out, 8).contains("error"));
}

// Each case ends with 1, because exit comes without a shutdown before it or the input ends with no
// exit at all.
TEST(LspServer, ExitWithoutShutdownAndBrokenMessages) {
  struct Case {
    std::string name;
    std::string input;
    int exit_code;
    std::string reply;  // a part of the first message written
  };
  // The codes are JSON-RPC's: -32700 for a parse error, -32601 for an unknown method, -32600 for
  // an invalid request. The bad body is exactly the three bytes its header promises, so the exit
  // frame after it can still be read.
  const Case cases[] = {
      {"exit without shutdown", Frame(Tell("exit", nullptr)), 1, ""},
      {"no JSON", "Content-Length: 3\r\n\r\n{{{" + Frame(Tell("exit", nullptr)), 1, "-32700"},
      {"unknown request", Frame(Call(1, "quillo/none", nullptr)), 1, "-32601"},
      {"a request after shutdown", Frame(Call(1, "shutdown", nullptr)) + Frame(Call(2, "initialize", nullptr)), 1,
       "-32600"},
      {"the stream cut short", "Content-Length: 50\r\n\r\n{}", 1, ""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    EXPECT_EQ(lsp::RunServer(in, out), c.exit_code) << c.name;
    // An empty `reply` is found in any output, so those cases check only the exit code.
    EXPECT_NE(out.str().find(c.reply), std::string::npos) << c.name << ": " << out.str();
  }
}

// How long diagnostics take after a change to a 5,000-line script: printed,
// never asserted.
TEST(LspServer, TimeToDiagnosticsOnALongScript) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) {
    char label[16];
    std::snprintf(label, sizeof label, ":L%07d", i);
    lines.push_back(label);
    lines.push_back("「長い台本の一行です。」");
    lines.push_back("WaitClick");
    // Skipping two characters drops the ":L", so ":L0000007" gives "GOTO L0000007" and every jump
    // has its label.
    lines.push_back(std::string("GOTO L") + (label + 2));
    lines.push_back("// a comment");
  }
  std::string uri = "untitled:long";
  lsp::Server server;
  std::ostringstream sink;
  // The messages from opening go to a stream of their own, so `out` holds only what the change
  // brings.
  server.Handle(Tell("textDocument/didOpen", {{"textDocument", {{"uri", uri}, {"text", Joined(lines)}}}}).dump(), sink);
  lines[1] = "「変わった一行」";
  // Built before the clock starts, so that joining and dumping 5,000 lines is not timed.
  std::string change = Tell("textDocument/didChange",
                            {{"textDocument", {{"uri", uri}}}, {"contentChanges", {{{"text", Joined(lines)}}}}})
                           .dump();
  std::ostringstream out;
  auto start = std::chrono::steady_clock::now();
  server.Handle(change, out);
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::cout << "diagnostics after a change to a " << lines.size() << "-line script: " << ms << " ms\n";
  EXPECT_EQ(Published(Messages(out.str())).size(), 1u);
}

}  // namespace
}  // namespace quillo
