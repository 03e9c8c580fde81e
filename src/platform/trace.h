#pragma once
// The trace of a run: one JSON object per line, each with the virtual time
// "t" in milliseconds and the "call", then the call's own fields.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/note.h"

namespace quillo {

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Writes every entry to this file as well; false when it cannot be created.
  // `whole`: the file is replaced atomically when it is closed (a regular
  // file, or a new one), so a trace that could not be written whole leaves
  // the old file as it was; otherwise lines reach it as they are written.
  bool OpenFile(const std::string& path, bool whole = false);
  // Keeps every entry in memory (tests read them back with lines()).
  void KeepLines(bool keep) { keep_ = keep; }

  void Write(uint64_t t, std::string_view call, NoteFields fields);
  // Puts what was written so far into the file.
  void Flush();
  // Flushes and closes the file: false when any line could not be written
  // (a full disk), so the run can say so instead of leaving a short trace.
  bool CloseFile();
  // False once a line could not be written.
  bool ok() const { return !failed_; }

  const std::vector<std::string>& lines() const { return lines_; }
  // How many entries of `call` were written.
  int Count(std::string_view call) const;
  // The names of the NotImplemented entries, with their counts.
  const std::map<std::string, int>& not_implemented() const { return not_implemented_; }

 private:
  std::FILE* file_ = nullptr;
  std::string temp_, path_;  // a file replaced whole: its temporary and its name
  bool failed_ = false;
  bool keep_ = false;
  std::vector<std::string> lines_;
  std::map<std::string, int, std::less<>> counts_;
  std::map<std::string, int> not_implemented_;
};

// The JSON line of one entry, without its line end.
std::string FormatTraceLine(uint64_t t, std::string_view call, NoteFields fields);

}  // namespace quillo
