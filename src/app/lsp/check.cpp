/*
 * Turns one Document into the editor's list of diagnostics. Characters without a Shift-JIS form
 * are reported first as errors, then the linter runs over a file store that shows the game folder
 * with the document's bytes in place of its own file, and findings on other files are dropped. The
 * store holds a reference to the Document, so it must not outlive it, and it refuses every write.
 */
#include "app/lsp/check.h"

#include <memory>

#include "app/lint.h"
#include "app/lint/script_lint.h"
#include "app/lint/text.h"
#include "platform/file_store.h"

namespace quillo::lsp {
namespace {

// The game folder's files, with the editor's text in place of the script's
// file (which need not exist on disk yet).
class EditedStore final : public FileStore {
 public:
  // The host name is the folder prefix and the script's name joined; later lookups tell the edited
  // script from its neighbours by this exact string.
  EditedStore(const Document& d, std::string prefix) : doc_(d), host_(prefix + d.name) {
    if (d.folder.empty()) {
      files_ = std::make_unique<MemoryFileStore>();
    } else {
      files_ = std::make_unique<DiskFileStore>(d.folder);
    }
  }

  // A name the folder resolves to the script in another letter case comes back as `host_` itself,
  // because Read, Size and IsRegularFile compare with plain equality. When the folder has no such
  // file, the name asked for is held against the document's own, so an unsaved script is found
  // too.
  std::string Resolve(std::string_view name) override {
    std::string host = files_->Resolve(name);
    if (lint::Lower(host) == lint::Lower(host_)) return host_;
    if (host.empty() || !files_->Size(host)) {
      if (lint::Lower(name) == lint::Lower(doc_.name)) return host_;
    }
    return host;
  }
  bool Read(const std::string& host, std::vector<uint8_t>& out, size_t limit) override {
    if (host != host_) return files_->Read(host, out, limit);
    // The smaller of the two lengths is copied: a limit of 4 on a 10-byte text gives its first 4
    // bytes.
    out.assign(doc_.sjis.begin(), doc_.sjis.begin() + std::min(limit, doc_.sjis.size()));
    return true;
  }
  bool ReadStart(const std::string& host, std::vector<uint8_t>& out, size_t most) override {
    return Read(host, out, most);
  }
  bool IsRegularFile(const std::string& host) override { return host == host_ || files_->IsRegularFile(host); }
  std::optional<uint64_t> Size(const std::string& host) override {
    if (host == host_) return doc_.sjis.size();
    return files_->Size(host);
  }
  // The check writes nothing.
  ReplaceResult Replace(const std::string&, const void*, size_t) override { return ReplaceResult::kNotWritten; }
  bool Append(const std::string&, const void*, size_t) override { return false; }
  bool MakeFolder(const std::string&) override { return false; }
  bool RemoveFile(const std::string&) override { return false; }
  std::string Root() const override { return files_->Root(); }

 private:
  const Document& doc_;
  std::string host_;
  std::unique_ptr<FileStore> files_;
};

nlohmann::json Range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}}, {"end", {{"line", line}, {"character", end}}}};
}

// Warnings, but for a line end the engine reads as meant.
int Severity(LintKind kind) { return kind == LintKind::kLineEnd ? 3 : 2; }

}  // namespace

nlohmann::json CheckDocument(const Document& d) {
  // "/g" becomes "/g/" while "/" stays as it is, so joining the name never doubles the slash.
  std::string prefix = d.folder.empty() ? "" : (d.folder.back() == '/' ? d.folder : d.folder + "/");
  EditedStore files(d, prefix);
  std::string shown = lint::Lower(d.name);
  nlohmann::json out = nlohmann::json::array();
  for (const Unencodable& u : d.unencodable) {
    nlohmann::json diagnostic = {{"range", Range(u.line, u.column, u.column + Utf16Length(u.character))},
                                 {"severity", 1},
                                 {"source", "quillo"},
                                 {"message", u.character + " has no Shift-JIS form: the line is checked as empty"}};
    out.push_back(std::move(diagnostic));
  }
  for (const LintFinding& f : lint::Linter(files, prefix).Run({d.name})) {
    if (lint::Lower(f.file) != shown) continue;
    int line = f.line - 1;
    // A finding covers its whole line, measured in UTF-16 units; a line number outside the
    // document gets an end of 0 instead of an access past `lines`.
    int end = line >= 0 && static_cast<size_t>(line) < d.lines.size() ? Utf16Length(d.lines[line]) : 0;
    nlohmann::json diagnostic = {
        {"range", Range(line, 0, end)}, {"severity", Severity(f.kind)}, {"source", "quillo"}, {"message", f.reason}};
    out.push_back(std::move(diagnostic));
  }
  return out;
}

}  // namespace quillo::lsp
