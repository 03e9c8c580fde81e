#pragma once
// The walk of the check: the game's scripts (Linter) and one script's walk,
// line by line, as the dispatcher and the readers of blocks and pages take
// its lines when it runs from top to bottom (ScriptLint).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/lint.h"
#include "app/lint/files.h"
#include "app/lint/script_model.h"
#include "reader/dispatcher.h"

namespace quillo {

class FileStore;

namespace lint {

enum class Mode { kUnknown, kPlay, kOther };

// What the lines above say about the mode and the scenario; a label line
// may be reached from anywhere, so both are unknown after one.
struct Where {
  Mode mode = Mode::kUnknown;
  int32_t scenario = -1;  // -1: unknown
};

class Linter {
 public:
  // `prefix`: what the store puts before the names it resolves.
  Linter(FileStore& files, std::string prefix) : files_(files), prefix_(std::move(prefix)) {}

  std::vector<LintFinding> Run(const std::vector<std::string>& scripts);

  // The script the engine opens for `name` (in any letter case), or null.
  const Script* ScriptFor(std::string_view name);

  bool Exists(std::string_view name);

  void Add(LintFinding f) { findings_.push_back(std::move(f)); }

  // What is wrong with the file `name` (which exists) for `use`, told at the
  // first line that uses it and only there (files.cpp).
  std::optional<std::string> ExamineFile(std::string_view name, FileUse use);

 private:
  // Reports a script (`shown`, its bytes `data`) written in UTF-8.
  void ScriptText(const std::string& shown, const std::vector<uint8_t>& data);

  FileStore& files_;
  std::string prefix_;
  std::map<std::string, std::unique_ptr<Script>> scripts_;
  std::vector<LintFinding> findings_;
  std::set<std::string> examined_;  // files already looked into, by their host names
};

class ScriptLint {
 public:
  ScriptLint(Linter& game, const Script& s);
  void Run();

  // A row's own check: the line at `i` runs `c`, whose arguments (if its row
  // has a format) are `a`. Returns the next line the dispatcher reads.
  using Check = size_t (ScriptLint::*)(size_t i, const Command& c, const ScanResult& a);

  // The checks of the command table's rows (checks.cpp).
  size_t Goto(size_t i, const Command& c, const ScanResult& a);
  size_t Branch(size_t i, const Command& c, const ScanResult& a);
  size_t RandomJump(size_t i, const Command& c, const ScanResult& a);
  size_t Pilot(size_t i, const Command& c, const ScanResult& a);
  size_t StackLabel(size_t i, const Command& c, const ScanResult& a);
  size_t PictureMenu(size_t i, const Command& c, const ScanResult& a);
  size_t ListMenu(size_t i, const Command& c, const ScanResult& a);
  size_t ThreeRecords(size_t i, const Command& c, const ScanResult& a);
  size_t TwoRecords(size_t i, const Command& c, const ScanResult& a);
  size_t Frames(size_t i, const Command& c, const ScanResult& a);
  size_t PictureLoad(size_t i, const Command& c, const ScanResult& a);
  size_t PicturePut(size_t i, const Command& c, const ScanResult& a);
  size_t Sheet(size_t i, const Command& c, const ScanResult& a);
  size_t Music(size_t i, const Command& c, const ScanResult& a);
  size_t Voice(size_t i, const Command& c, const ScanResult& a);
  size_t Sound(size_t i, const Command& c, const ScanResult& a);
  size_t Flag(size_t i, const Command& c, const ScanResult& a);
  size_t Shift(size_t i, const Command& c, const ScanResult& a);
  size_t Mark(size_t i, const Command& c, const ScanResult& a);
  size_t LoopMark(size_t i, const Command& c, const ScanResult& a);
  size_t Scenario(size_t i, const Command& c, const ScanResult& a);
  size_t ModeLine(size_t i, const Command& c, const ScanResult& a);
  size_t TitleMenu(size_t i, const Command& c, const ScanResult& a);
  size_t NameInput(size_t i, const Command& c, const ScanResult& a);
  size_t StaffFile(size_t i, const Command& c, const ScanResult& a);
  size_t SavedGame(size_t i, const Command& c, const ScanResult& a);
  size_t WindowLayout(size_t i, const Command& c, const ScanResult& a);
  size_t WindowLook(size_t i, const Command& c, const ScanResult& a);

 private:
  void Add(size_t at, LintKind kind, std::string reason);
  void AddLine(int line, LintKind kind, std::string reason);
  std::string_view Text(size_t i) const { return s_.lines[i].text; }

  void FileChecks();
  void LabelChecks();
  size_t Page(size_t first);
  void TextLength(size_t at, std::string_view line);
  size_t RunCommand(size_t i, const Command& c);
  ScanResult Arguments(size_t i, std::string_view what, const char* format);
  void Jump(size_t at, const Script& target, const char (&tag)[kLabelNameSize], const std::string& what,
            const std::string& otherwise, bool as_word);
  size_t Menu(size_t i, const Command& c, bool list);
  size_t Records(size_t i, int records);
  void LoadedPicture(size_t i, const Command& c, const ScanResult& a, int slot_at);
  void CheckPicture(size_t at, std::string_view what, std::string name);
  void CheckFile(size_t at, std::string_view what, std::string_view kind, std::string_view name, std::string_view then);
  void CheckContent(size_t at, std::string_view what, std::string_view name, FileUse use);
  void FlagIndex(size_t at, std::string_view what, const ScanResult& a);
  void FitsWindow(size_t at, size_t first, int text_line, std::string_view line);

  Linter& game_;
  const Script& s_;
  Where where_;
  int32_t flag_base_ = 0;
  bool base_reported_ = false;
  bool loop_mark_ = false;
  int push_line_ = 0;                     // the last Push reached, where a Pop goes back to
  const Command* running_ = nullptr;      // the command whose line is being checked: its findings name its entry
  size_t brace_after_frames_ = SIZE_MAX;  // a brace a full LoopAnime block left to the dispatcher
  // The last window layout reached (line 0: none yet), kept past labels.
  static constexpr int kWindowValues = 9;
  struct Window {
    int line = 0;
    std::string word;
    int32_t values[kWindowValues] = {};
    std::string look;
  } window_;
};

// The cells a text line takes in the window: a two-byte character or two
// one-byte ones each, a one-byte character before a two-byte one alone.
size_t TextCells(std::string_view line);

// How the check takes a row of the command table: with a check of its own
// (beyond the line's form and its arguments), or marked as needing none.
enum class RowCheck { kOwn, kNone, kMissing };
RowCheck CheckKindOf(const Command& row);

}  // namespace lint
}  // namespace quillo
