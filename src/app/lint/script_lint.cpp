/*
 * Walks a script from top to bottom, much as the engine reads it, and collects what would go
 * wrong. Linter loads scripts once and gathers the findings; a ScriptLint goes through one script,
 * first for faults of the whole file and its labels, then line by line. A line that runs a command
 * goes to RunCommand, other text to Page, and both return the index to go on from. State such as
 * where_, loop_mark_ and running_ follows the walk, so the checks depend on being called in this
 * order.
 */
#include "app/lint/script_lint.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/lint/command_words.h"
#include "app/lint/text.h"
#include "core/bytes.h"
#include "graphics/picture_load.h"
#include "message/text_display.h"
#include "platform/file_store.h"
#include "reader/labels.h"
#include "reader/scan.h"
#include "reader/script_file.h"
#include "reader/wait_marker.h"
#include "script/commands.h"
#include "script/control.h"
#include "script/flags.h"
#include "shell/lifecycle.h"

namespace quillo::lint {
namespace {

constexpr size_t kLineLimit = kLineBufSize - 1;       // what the line reader takes at a time
constexpr size_t kPageLineLimit = kPageLineSize - 1;  // what the page keeps of a line, its CR LF counted
// The name input takes five two-byte characters, and none of its
// substitutions is longer: the most "＠＠＠" can grow to.
constexpr size_t kLongestName = 2 * kNameLength;
constexpr std::string_view kMarker = kNameMarker;

}  // namespace

std::vector<LintFinding> Linter::Run(const std::vector<std::string>& scripts) {
  for (const std::string& name : scripts) {
    // A script that cannot be read is passed over here without a finding.
    if (const Script* s = ScriptFor(name)) ScriptLint(*this, *s).Run();
  }
  // The sort is stable, so findings on the same line stay in the order they were made.
  std::stable_sort(findings_.begin(), findings_.end(), [](const LintFinding& a, const LintFinding& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  // Moves the findings out, so a Linter serves for one run.
  return std::move(findings_);
}

const Script* Linter::ScriptFor(std::string_view name) {
  std::string host = files_.Resolve(name);
  // Scripts are kept by their resolved name, so different spellings of one file share one Script,
  // and its encoding is reported once.
  auto found = scripts_.find(host);
  if (found != scripts_.end()) return found->second.get();
  // The slot is made before the file is read. When reading fails it stays null, and later calls
  // return that null without trying again.
  std::unique_ptr<Script>& slot = scripts_[host];
  std::vector<uint8_t> data;
  if (files_.Size(host) && files_.Read(host, data, SIZE_MAX)) {
    std::string shown = StartsWith(host, prefix_) ? host.substr(prefix_.size()) : host;
    // Has to come before the next line, which moves the name away.
    ScriptText(shown, data);
    slot = std::make_unique<Script>(ReadScript(std::move(shown), data));
  }
  return slot.get();
}

bool Linter::Exists(std::string_view name) { return files_.Size(files_.Resolve(name)).has_value(); }

ScriptLint::ScriptLint(Linter& game, const Script& s) : game_(game), s_(s) {
  // The engine starts in its opening mode with scenario 0 and quill.plt.
  if (Lower(s.name) == kStartScript) where_ = Where{Mode::kOther, 0};
}

// Takes a line number of the file, where Add takes an index into s_.lines. The two differ, not
// least because the pieces of an overlong line share one number.
void ScriptLint::AddLine(int line, LintKind kind, std::string reason) {
  game_.Add(LintFinding{s_.name, line, kind, std::move(reason)});
}

void ScriptLint::Add(size_t at, LintKind kind, std::string reason) {
  // While running_ is set, a finding ends with the pointer to that command's entry in the
  // reference.
  if (running_) reason += " " + EntryPointer(*running_);
  AddLine(s_.lines[at].number, kind, std::move(reason));
}

void ScriptLint::Run() {
  FileChecks();
  LabelChecks();
  size_t n = s_.lines.size();
  for (size_t i = 0; i < n;) {
    std::string_view line = Text(i);
    char c = First(line);
    if (c == '/' || c == '\r') {
      ++i;
      continue;
    }
    if (c == ':') {
      // A jump may arrive at a label from anywhere, so the mode and scenario learnt above it no
      // longer hold.
      where_ = Where{};
      ++i;
      continue;
    }
    const Command* cmd = FindCommand(line);
    // The brace's findings name its entry.
    running_ = cmd && cmd->handler == LoopBrace ? cmd : nullptr;
    // Without a mark the brace is reported and cmd is cleared, which sends the line to Page as
    // text. With a mark, the brace after a LoopAnime is reported too but still runs as a command.
    if (cmd && cmd->handler == LoopBrace && !loop_mark_) {
      if (i == brace_after_frames_) {
        Add(i, LintKind::kStrayBrace,
            "LoopAnime stops reading after its tenth frame, so this brace is read as a line of its own and shown as "
            "story text");
      } else {
        Add(i, LintKind::kStrayBrace,
            "a brace that ends no block: with no LoopTilClick above it, it is shown as story text");
      }
      cmd = nullptr;
    } else if (cmd && cmd->handler == LoopBrace && i == brace_after_frames_) {
      Add(i, LintKind::kStrayBrace,
          "LoopAnime stops reading after its tenth frame, so this brace is read as a line of its own and jumps back "
          "to the LoopTilClick mark");
    }
    // Cleared so that an unknown word in a text line does not get the brace's pointer.
    running_ = nullptr;
    if (!cmd) {
      // The first line of a page is tested here; Page does the same test for the lines after it,
      // so no line is tested twice.
      if (std::optional<std::string> why = BeginsLikeCommand(line)) Add(i, LintKind::kUnknownCommand, *why);
      i = Page(i);
      continue;
    }
    running_ = cmd;
    i = RunCommand(i, *cmd);
    running_ = nullptr;
  }
}

void ScriptLint::FileChecks() {
  const Line* bare = nullptr;
  int more = 0;
  for (size_t i = 0; i < s_.lines.size(); ++i) {
    const Line& l = s_.lines[i];
    // True for the first piece of an overlong line alone, so the line gets one finding however
    // many pieces it makes.
    if (l.split && (i == 0 || !s_.lines[i - 1].split || s_.lines[i - 1].number != l.number)) {
      size_t bytes = 0;
      size_t j = i;
      for (; j < s_.lines.size() && s_.lines[j].number == l.number; ++j) bytes += s_.lines[j].bytes;
      // The second piece shows where the reader breaks the line. A line one byte over the limit
      // leaves just its LF there.
      std::string_view rest = s_.lines[i + 1 < j ? i + 1 : i].text;
      std::string part = WithoutLineEnd(rest).empty() ? "its LF" : "the part from " + Quote(Head(rest, 16));
      Add(i, LintKind::kLongLine,
          "a line of " + std::to_string(bytes) + " bytes: the reader takes " + std::to_string(kLineLimit) +
              " at a time, so " + part + " is read as a line of its own");
    }
    std::string_view t = l.text;
    // A last line without any line end is not counted, nor is a piece of an overlong line. The
    // first bare LF is kept and the rest are only counted: three such lines give one finding that
    // mentions 2 more.
    if (!l.split && l.bytes == t.size() && !t.empty() && t.back() == '\n' &&
        (t.size() < 2 || t[t.size() - 2] != '\r')) {
      if (!bare) {
        bare = &l;
      } else {
        ++more;
      }
    }
  }
  if (bare) {
    std::string others = more ? " (and " + std::to_string(more) + " more lines)" : "";
    AddLine(bare->number, LintKind::kLineEnd,
            "the line ends in LF without CR" + others +
                ": the engine reads CR LF, and an empty line without its CR does not end a text page");
  }
}

void ScriptLint::LabelChecks() {
  const std::vector<Label>& labels = s_.labels;
  for (size_t k = 0; k < labels.size(); ++k) {
    // The equality makes this one finding for the script, at the first label too many, not one for
    // each label after it.
    if (k + 1 == static_cast<size_t>(kLabelCapacity)) {
      AddLine(labels[k].line, LintKind::kOutOfRange,
              "the " + std::to_string(kLabelCapacity) + "th label: a script holds at most " +
                  std::to_string(kLabelCapacity - 1) + ", and the program closes when it reads this one");
    }
    // by_name gives the index of the label that a search finds. If that is not k, label k is
    // hidden by another. Each label's field has to be in the map, since at() throws otherwise.
    size_t j = s_.by_name.at(std::string(FieldText(labels[k].name)));
    if (j != k) {
      std::string first = " on line " + std::to_string(labels[j].line);
      // Tells a true duplicate from names that differ only past the eighth character:
      // "chapter_one" and "chapter_two" both come down to "chapter_".
      if (labels[j].written == labels[k].written) {
        AddLine(labels[k].line, LintKind::kLabelCollision,
                "the label " + Quote(labels[k].written) + " stands already" + first + ": every jump finds that one");
      } else {
        AddLine(labels[k].line, LintKind::kLabelCollision,
                "the label " + Quote(labels[k].written) + " is never found: its first 8 characters " +
                    Quote(labels[k].written.substr(0, 8)) + " are those of " + Quote(labels[j].written) + first);
      }
    }
  }
}

size_t ScriptLint::Page(size_t first) {
  size_t n = s_.lines.size();
  int text_lines = 0;
  std::string from = " from line " + std::to_string(s_.lines[first].number);
  for (size_t j = first; j < n; ++j) {
    std::string_view line = Text(j);
    // This is the regular end of a page. An empty line with a bare LF does not begin with CR, so
    // the page runs on through it.
    if (First(line) == '\r') return j + 1;
    bool head = j == first;
    if (head) {
      int at = FindWaitMarker(line);
      // What follows the wait marker is cut off, so it counts neither for the length nor for the
      // width of the first line.
      if (at >= 0) line = line.substr(0, static_cast<size_t>(at));
    }
    if (StartsWith(line, kColourLine)) {
      Arguments(j, "the page's colour line", kColourFormat);
    } else if (StartsWith(line, kFontLine)) {
      // Scanned directly rather than through Arguments, because here a line that reads the size
      // but not the rest is accepted.
      if (ScanArgs(line, kFontFormat).count < 1) {
        Add(j, LintKind::kArguments,
            "the page's font line reads no size (its form is \xE2\x80\x9C" + std::string(kFontFormat) +
                "\xE2\x80\x9D), so the font becomes 0 pixels high");
      }
    } else if (First(line) != '/') {
      // Comment, colour and font lines inside a page do not count towards its limit.
      ++text_lines;
      // The first line is left out because Run has already found that it is no label and runs no
      // command.
      if (!head) {
        if (First(line) == ':') {
          Add(j, LintKind::kSwallowed,
              "a label line inside the text page" + from +
                  ": it is shown as text (and a jump to it lands inside the page)");
        } else if (const Command* c = WrittenCommand(line)) {
          Add(j, LintKind::kSwallowed,
              "inside the text page" + from + ", so it is shown as text, not run as " + std::string(CommandWord(*c)) +
                  " (an empty line ends a page) " + EntryPointer(*c));
        } else if (std::optional<std::string> why = BeginsLikeCommand(line)) {
          Add(j, LintKind::kUnknownCommand, *why);
        } else if (int at = FindWaitMarker(line); at >= 0 && IsDigit(First(line.substr(static_cast<size_t>(at) + 5)))) {
          // The digit is looked for five characters past the start of the marker; without one,
          // nothing is reported.
          Add(j, LintKind::kSwallowed, "a wait marker works only on a page's first line: this one is shown as text");
        }
      }
      // Equality again, so the seventh and later lines bring no further finding.
      if (text_lines == kPageLineCapacity + 1) {
        Add(j, LintKind::kPageLimit,
            "the sixth text line of the page" + from + ": a page keeps five, so a redraw loses this one");
      }
      // The pieces of an overlong line have had their finding in FileChecks.
      if (!s_.lines[j].split) TextLength(j, line);
      FitsWindow(j, first, text_lines, line);
    }
  }
  // Reached when the lines run out before an empty one. Returning n then ends the walk in Run.
  Add(first, LintKind::kOpenBlock,
      "the text page that begins here runs to the end of the file (no empty line ends it), so the program closes "
      "as soon as it is drawn");
  return n;
}

void ScriptLint::TextLength(size_t at, std::string_view line) {
  size_t markers = 0;
  // Goes on behind each marker found, so overlapping matches are not counted twice.
  for (size_t p = line.find(kMarker); p != std::string_view::npos; p = line.find(kMarker, p + kMarker.size())) {
    ++markers;
  }
  size_t written = line.size();
  // Each marker is replaced by the longest name. If the marker takes 6 bytes and the name 10, a
  // line of 70 bytes with two markers grows to 70 + 2 * 4 = 78.
  size_t longest = written + markers * (kLongestName - kMarker.size());
  std::string name = " with a five-character name for \xEF\xBC\xA0\xEF\xBC\xA0\xEF\xBC\xA0";
  // The cases are ordered so that a line gets one finding: first the cut at the line buffer, then
  // a line too long as written, last one that is too long only with the name filled in.
  if (longest > kLineLimit) {
    Add(at, LintKind::kPageLimit,
        name + " this text line grows to " + std::to_string(longest) + " bytes, past the line buffer's " +
            std::to_string(kLineLimit) + ", and is cut there");
  } else if (written > kPageLineLimit) {
    Add(at, LintKind::kPageLimit,
        "a text line of " + std::to_string(written) + " bytes with its line end: the page keeps " +
            std::to_string(kPageLineLimit) + ", so a redraw cuts it");
  } else if (longest > kPageLineLimit) {
    Add(at, LintKind::kPageLimit,
        name.substr(1) + " this text line grows to " + std::to_string(longest) +
            " bytes with its line end: the page keeps " + std::to_string(kPageLineLimit) + ", so a redraw cuts it");
  }
}

ScanResult ScriptLint::Arguments(size_t i, std::string_view what, const char* format) {
  // The result is returned even when it falls short, so callers have to ask Has before they use a
  // value.
  ScanResult a = ScanArgs(Text(i), format);
  int need = Conversions(format);
  if (a.count >= need) return a;
  std::string hint;
  for (int k = 0; k < a.count; ++k) {
    std::string_view w = a.Word(k);
    // A comma or parenthesis at the end of a word shows that the name swallowed the punctuation
    // the format expected next. "TOWN, 3" against "%s , %d" reads "TOWN," and then finds no comma.
    if (!w.empty() && (w.back() == ',' || w.back() == ')')) {
      hint = "; a name ends at the next blank, so " + Quote(w) + " is read as one";
      break;
    }
  }
  Add(i, LintKind::kArguments,
      std::string(what) + " reads " + std::to_string(a.count) + " of its " + std::to_string(need) +
          (need == 1 ? " argument" : " arguments") + " (its form is \xE2\x80\x9C" + format + "\xE2\x80\x9D" + hint +
          "); the ones not read keep their old values");
  return a;
}

void ScriptLint::Jump(size_t at, const Script& target, const char (&tag)[kLabelNameSize], const std::string& what,
                      const std::string& otherwise, bool as_word) {
  // A label that exists ends the check silently, so callers need not test for it first.
  if (HasLabel(target, tag)) return;
  std::string_view wanted = TagText(tag);
  if (wanted.empty()) {
    Add(at, LintKind::kMissingLabel, what + " names no label, so " + otherwise);
    return;
  }
  Add(at, LintKind::kMissingLabel,
      what + ": no label " + Quote(wanted) + " in " + target.name + ", so " + otherwise +
          LabelHint(target, wanted, as_word));
}

void ScriptLint::CheckPicture(size_t at, std::string_view what, std::string name) {
  // Mode kPlay looks in the scenario folders alone, kOther in the game folder alone, and any other
  // mode in both, since either could hold.
  bool root = where_.mode != Mode::kPlay;
  bool folders = where_.mode != Mode::kOther;
  if (where_.scenario >= kScenarioCount) {
    // No folder for that number: the name alone.
    root = true;
    folders = false;
  }
  std::vector<std::string> places;
  // The empty prefix stands for the game folder.
  if (root) places.emplace_back();
  if (folders && where_.scenario >= 0) places.emplace_back(kScenarioFolders[where_.scenario]);
  // A negative scenario means it is not known, so a picture in any of the folders is accepted.
  if (folders && where_.scenario < 0) places.insert(places.end(), kScenarioFolders, kScenarioFolders + kScenarioCount);
  for (const std::string& p : places) {
    // The first place that has the picture settles it; copies in later folders are not examined.
    if (game_.Exists(p + name)) return CheckContent(at, what, p + name, FileUse::kPicture);
  }
  std::string in = root ? "the game folder" : "";
  if (folders) {
    if (root) in += " or ";
    in += where_.scenario >= 0 ? std::string(kScenarioFolders[where_.scenario]) : "any scenario folder";
  }
  Add(at, LintKind::kMissingFile,
      std::string(what) + ": no picture " + Quote(name) + " in " + in +
          ", in any letter case, so the program closes there");
}

void ScriptLint::CheckFile(size_t at, std::string_view what, std::string_view kind, std::string_view name,
                           std::string_view then) {
  if (game_.Exists(name)) {
    // Matched as a part of the kind, so "title picture" counts too; the other kinds have to match
    // whole. For a kind not named here, as "script", it is enough that the file exists.
    if (kind.find("picture") != std::string_view::npos) CheckContent(at, what, name, FileUse::kPicture);
    if (kind == "voice") CheckContent(at, what, name, FileUse::kVoice);
    if (kind == "sound") CheckContent(at, what, name, FileUse::kSound);
    if (kind == "music") CheckContent(at, what, name, FileUse::kMusic);
    return;
  }
  std::string hint;
  if (!name.empty() && (name.back() == ')' || name.back() == ',')) hint = " (a name ends at the next blank)";
  Add(at, LintKind::kMissingFile,
      std::string(what) + ": no " + std::string(kind) + " " + Quote(name) +
          " in the game folder, in any letter case, so " + std::string(then) + hint);
}

void ScriptLint::CheckContent(size_t at, std::string_view what, std::string_view name, FileUse use) {
  // ExamineFile looks at a file once, under the first use it meets. A bad file named on ten lines
  // is therefore reported on the first of them to be checked.
  if (std::optional<std::string> problem = game_.ExamineFile(name, use)) {
    Add(at, LintKind::kFileFormat, std::string(what) + ": " + *problem);
  }
}

void ScriptLint::FlagIndex(size_t at, std::string_view what, const ScanResult& a) {
  // An index that was not read is not judged here; the value would mean nothing.
  if (!a.Has(0)) return;
  int32_t n = a.Int(0);
  if (n >= 0 && n < kFlagCount) return;
  Add(at, LintKind::kFlagIndex,
      std::string(what) + " names flag " + std::to_string(n) + ": the flags are 0-" + std::to_string(kFlagCount - 1) +
          ", and the engine refuses it");
}

}  // namespace quillo::lint
