/*
 * Formats calls as JSON lines and sends them to a file, to memory or to both, while counting them
 * by name even when neither is on. A write error sets failed_, which stops further file output and
 * is reported by CloseFile. A non-empty temp_ marks a file that is to replace path_ at closing.
 */
#include "platform/trace.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/codec.h"
#include "platform/file_store.h"
#include "platform/json_text.h"

namespace quillo {

// The result is dropped here, so a caller that needs to know of a failed write must call CloseFile
// itself first.
Trace::~Trace() { CloseFile(); }

bool Trace::OpenFile(const std::string& path, bool whole) {
  CloseFile();
  failed_ = false;
  if (whole && ReplacedWhole(path)) {
    int fd = CreateReplacement(path, temp_);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "w");
    if (!file_) {
      ::close(fd);
      PutReplacementInPlace(temp_, path, false);
      temp_.clear();
      return false;
    }
    path_ = path;
    return true;
  }
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

bool Trace::CloseFile() {
  if (!file_) return !failed_;
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  // Synced before the replacement below, so that the new name does not come to stand for data that
  // has not reached the disk.
  if (!temp_.empty() && !failed_ && ::fsync(::fileno(file_)) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (!temp_.empty()) {
    if (!PutReplacementInPlace(temp_, path_, !failed_)) failed_ = true;
    temp_.clear();
    path_.clear();
  }
  return !failed_;
}

std::string FormatTraceLine(uint64_t t, std::string_view call, NoteFields fields) {
  Json line = Json::object();
  line["t"] = t;
  line["call"] = call;
  for (const NoteField& f : fields) {
    // Creates the key or finds the one already there: of two fields with the same key the later
    // wins, and one named "t" or "call" replaces the value set above.
    Json& v = line[std::string(f.key)];
    switch (f.kind) {
      case NoteField::Kind::Int: v = f.num; break;
      case NoteField::Kind::Bool: v = f.num != 0; break;
      case NoteField::Kind::Sjis: v = SjisToUtf8(f.text); break;
      case NoteField::Kind::Utf8: v = f.text; break;
      case NoteField::Kind::SjisList:
        v = Json::array();
        for (const std::string& text : *f.lines) v.push_back(SjisToUtf8(text));
        break;
      case NoteField::Kind::IntList:
        v = Json::array();
        for (int64_t n : *f.ints) v.push_back(n);
        break;
    }
  }
  return JsonText(line);
}

void Trace::Write(uint64_t t, std::string_view call, NoteFields fields) {
  auto it = counts_.find(call);
  if (it == counts_.end()) it = counts_.emplace(std::string(call), 0).first;
  ++it->second;
  if (call == "NotImplemented") {
    for (const NoteField& f : fields) {
      if (f.key == "name") ++not_implemented_[std::string(f.text)];
    }
  }
  if (!file_ && !keep_) return;
  std::string line = FormatTraceLine(t, call, fields);
  if (file_ && !failed_) {
    // The line end is for the file alone and comes off again before the line is kept in memory.
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) failed_ = true;
    line.pop_back();
  }
  if (keep_) lines_.push_back(std::move(line));
}

void Trace::Flush() {
  if (file_ && !failed_ && std::fflush(file_) != 0) failed_ = true;
}

int Trace::Count(std::string_view call) const {
  auto it = counts_.find(call);
  return it == counts_.end() ? 0 : it->second;
}

}  // namespace quillo
