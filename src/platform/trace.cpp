#include "platform/trace.h"

#include "platform/codec.h"
#include "platform/json.h"

namespace quillo {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  failed_ = false;
  return file_ != nullptr;
}

bool Trace::CloseFile() {
  if (!file_) return !failed_;
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

std::string FormatTraceLine(uint64_t t, std::string_view call, NoteFields fields) {
  JsonWriter w;
  w.BeginObject().Key("t").Int(static_cast<int64_t>(t)).Key("call").String(call);
  for (const NoteField& f : fields) {
    w.Key(f.key);
    switch (f.kind) {
      case NoteField::Kind::Int: w.Int(f.num); break;
      case NoteField::Kind::Bool: w.Bool(f.num != 0); break;
      case NoteField::Kind::Sjis: w.String(SjisToUtf8(f.text)); break;
      case NoteField::Kind::Utf8: w.String(f.text); break;
      case NoteField::Kind::SjisList:
        w.BeginArray();
        for (const std::string& line : *f.lines) w.String(SjisToUtf8(line));
        w.EndArray();
        break;
      case NoteField::Kind::IntList:
        w.BeginArray();
        for (int64_t v : *f.ints) w.Int(v);
        w.EndArray();
        break;
    }
  }
  w.EndObject();
  return w.take();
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
