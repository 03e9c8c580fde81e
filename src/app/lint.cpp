#include "app/lint.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <unordered_map>

#include "core/bytes.h"
#include "core/engine.h"
#include "graphics/picture_commands.h"
#include "graphics/picture_load.h"
#include "platform/codec.h"
#include "platform/file_store.h"
#include "reader/labels.h"
#include "reader/scan.h"
#include "reader/script_file.h"
#include "reader/wait_marker.h"
#include "script/commands.h"
#include "script/flags.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLineLimit = kLineBufSize - 1;       // what the line reader takes at a time
constexpr size_t kPageLineLimit = kPageLineSize - 1;  // what the page keeps of a line, its CR LF counted
// The name input takes five two-byte characters, and none of its
// substitutions is longer: the most "＠＠＠" can grow to.
constexpr size_t kLongestName = 10;
constexpr std::string_view kNameMarker = "\x81\x97\x81\x97\x81\x97";  // ＠＠＠
constexpr int kListMenuEntries = kPageLineCapacity;                   // a list menu's lines are the page's rows
constexpr int64_t kRandomValues = 32768;                              // the generator gives 0-32767
constexpr size_t kSheetNameChars = 15;                                // the sheet's field holds the name and ".BMP"

// Lines and files the engine reads on its own, outside the command table.
constexpr char kFontFormat[] = "SetFont( %d )";  // the text display's font line
constexpr char kSheetFormat[] = "LoadAnime( %s , %d , %d , %d , %d )";
constexpr char kMaskedSheetFormat[] = "LoadAnime2( %s , %d , %d , %d , %d )";
constexpr const char* kTitlePictures[] = {"mmenu1.bmp", "mmenu2.bmp", "mmenu3.bmp", "mmenu4.bmp", "mmenu5.bmp"};
constexpr const char* kNamePictures[] = {"moji.bmp", "ber.bmp"};
constexpr char kStaffFile[] = "staff.dat";
constexpr char kStartLabel[] = "START___";
constexpr char kBonusLabel[] = "OMAKE___";
constexpr char kStartScript[] = "quill.plt";

// ---- text

char First(std::string_view s) { return s.empty() ? '\0' : s[0]; }
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view WithoutLineEnd(std::string_view s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view Trimmed(std::string_view s) {
  s = WithoutLineEnd(s);
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// At most `n` bytes of Shift-JIS text, whole characters only.
std::string_view Head(std::string_view sjis, size_t n) {
  size_t at = 0;
  while (at < sjis.size()) {
    size_t next = at + static_cast<size_t>(SjisCharLength(static_cast<unsigned char>(sjis[at])));
    if (next > n) break;
    at = next;
  }
  return sjis.substr(0, at);
}

// Script text as the author reads it: Shift-JIS shown in UTF-8, quoted.
std::string Quote(std::string_view sjis) { return "\xE2\x80\x9C" + SjisToUtf8(WithoutLineEnd(sjis)) + "\xE2\x80\x9D"; }

std::string_view TagText(const char (&tag)[kLabelNameSize]) { return WithoutLineEnd(FieldText(tag)); }

// The ASCII word a line begins with.
std::string_view LeadingWord(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && IsWordChar(line[n])) ++n;
  return line.substr(0, n);
}

// Edit distance, letter case aside.
size_t Distance(std::string_view a, std::string_view b) {
  std::string x = Lower(a), y = Lower(b);
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[y.size()];
}

// ---- the command table, as the dispatcher reads it

// The word a command is written as: its name without the parenthesis or
// blank some names carry against a longer one.
std::string_view CommandWord(const Command& c) { return LeadingWord(c.name); }

bool Is(const Command& c, std::string_view name) { return std::string_view(c.name) == name; }

// Whether a line is written as the command it runs: its leading word is the
// command's, not a longer one that merely begins with the compared part.
bool LooksLike(std::string_view line, const Command& c) {
  if (c.name[0] == '}') return true;
  std::string_view word = LeadingWord(line);
  if (Is(c, "LoadAnime")) return word == "LoadAnime" || word == "LoadAnime2";
  return word == CommandWord(c);
}

// The command a line is written as, if it runs one.
const Command* WrittenCommand(std::string_view line) {
  const Command* c = FindCommand(line);
  return c && LooksLike(line, *c) ? c : nullptr;
}

const std::vector<std::string>& CommandWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> w;
    for (const Command& c : CommandTable()) {
      if (!CommandWord(c).empty()) w.emplace_back(CommandWord(c));
    }
    w.emplace_back("LoadAnime2");
    return w;
  }();
  return words;
}

int Conversions(const char* format) {
  int n = 0;
  for (const char* f = format; *f; ++f) {
    if (*f != '%') continue;
    if (f[1] == '%') {
      ++f;
      continue;
    }
    ++n;
  }
  return n;
}

// What a word that runs no command, or runs a shorter one, may have meant:
// a command whose name goes on past the word ("MaskPut " with its blank,
// "Wave(" with its parenthesis), a command's word in another letter case,
// or one a letter or two away.
struct Meant {
  const Command* longer = nullptr;
  std::string same_case;
  std::string nearest;

  bool any() const { return longer || !same_case.empty(); }
  std::string Hint() const {
    if (longer) return " (the command is written " + Quote(longer->name) + ")";
    if (!same_case.empty()) return " (commands are matched in exact case: " + same_case + ")";
    if (!nearest.empty()) return " (" + nearest + "?)";
    return "";
  }
};

Meant MeantBy(std::string_view word, const Command* taken = nullptr) {
  Meant m;
  for (const Command& c : CommandTable()) {
    if (CommandWord(c) == word && std::strlen(c.name) > word.size()) m.longer = &c;
  }
  std::string_view own = taken ? CommandWord(*taken) : std::string_view();
  size_t best = 3;
  for (const std::string& w : CommandWords()) {
    if (w == word || w == own) continue;
    if (Lower(w) == Lower(word)) m.same_case = w;
    size_t d = Distance(word, w);
    if (d < best) best = d, m.nearest = w;
  }
  return m;
}

// Why a line that runs no command looks as if it should: a known command
// behind a blank, a word followed by a parenthesis, or a command's word in
// another letter case, cut short or slightly misspelt on a line of its own.
// Story text (Shift-JIS) never begins with an ASCII word, so it is never taken.
std::optional<std::string> BeginsLikeCommand(std::string_view line) {
  size_t blanks = line.find_first_not_of(" \t");
  if (blanks == std::string_view::npos) return std::nullopt;
  if (blanks > 0) {
    if (const Command* c = WrittenCommand(line.substr(blanks))) {
      return "begins with a blank, so it is shown as story text, not run as " + std::string(CommandWord(*c)) +
             " (commands start in the first column)";
    }
    return std::nullopt;
  }
  std::string_view word = LeadingWord(line);
  if (word.empty() || IsDigit(word[0])) return std::nullopt;
  // The text display's own font line, which the dispatcher hands over as story text.
  if (StartsWith(line, "SetFont")) return std::nullopt;
  std::string_view rest = line.substr(word.size());
  bool alone = Trimmed(rest).empty();
  Meant m = MeantBy(word);
  std::string named = "\xE2\x80\x9C" + std::string(word);
  std::string text = " names no command, so the line is shown as story text" + m.Hint();
  if (First(rest) == '(') return named + "(\xE2\x80\x9D" + text;
  bool goto_label = m.same_case == "GOTO" && First(rest) == ' ';
  if ((alone && m.any()) || goto_label || (alone && word.size() >= 4 && !m.nearest.empty())) {
    return named + "\xE2\x80\x9D" + text;
  }
  return std::nullopt;
}

// Blocks take every line up to their brace, comments and empty lines too.
std::string EveryLineCounts(std::string_view line) {
  char c = First(line);
  return c == '/' || c == '\r' ? " (every line up to the brace counts, comments and empty lines too)" : "";
}

// ---- scripts as the reader takes them

struct Line {
  std::string text;    // as LineBuf holds it: at most 127 bytes up to the first LF, cut at a zero byte
  int number = 0;      // the line in the file, as an editor counts
  size_t bytes = 0;    // the bytes the reader took
  bool split = false;  // part of a line longer than the reader takes at a time
};

struct Label {
  char name[kLabelNameSize] = {};  // as the table builder stores it
  int line = 0;
  std::string written;  // the name as it stands after the colon
};

struct Script {
  std::string name;  // as in the game folder
  std::vector<Line> lines;
  std::vector<Label> labels;
  std::unordered_map<std::string, size_t> by_name;  // a stored name and its first label
};

Script ReadScript(std::string name, const std::vector<uint8_t>& data) {
  Script s;
  s.name = std::move(name);
  int number = 1;
  bool continued = false;  // the previous part did not end its line
  for (size_t pos = 0; pos < data.size();) {
    size_t n = LineLengthAt(data, pos);
    Line l;
    const char* bytes = reinterpret_cast<const char*>(data.data() + pos);
    l.text.assign(bytes, strnlen(bytes, n));
    l.number = number;
    l.bytes = n;
    bool ends = data[pos + n - 1] == '\n';
    l.split = (!ends && pos + n < data.size()) || continued;
    continued = !ends;
    s.lines.push_back(std::move(l));
    if (ends) ++number;
    pos += n;
  }
  for (const Line& l : s.lines) {
    if (First(l.text) != ':') continue;
    Label label;
    LabelNameOf(l.text.c_str(), label.name);
    label.line = l.number;
    label.written = std::string(WithoutLineEnd(std::string_view(l.text).substr(1)));
    s.by_name.emplace(std::string(FieldText(label.name)), s.labels.size());
    s.labels.push_back(std::move(label));
  }
  return s;
}

bool HasLabel(const Script& s, const char (&tag)[kLabelNameSize]) {
  // The names as text find the candidate; the jump's own comparison decides.
  auto found = s.by_name.find(std::string(FieldText(tag)));
  return found != s.by_name.end() && LabelAnswers(s.labels[found->second].name, tag);
}

// A label written as `wanted` but shorter than 8 characters, which keeps
// its line end and so never answers a name read as a word.
std::string ShortLabelHint(const Script& s, std::string_view wanted) {
  for (const Label& l : s.labels) {
    if (l.written == wanted && l.written.size() < 8) {
      return " (that label is shorter than 8 characters, and a name read as a word finds only labels of 8 or "
             "more: pad it with _)";
    }
  }
  return "";
}

// A likely meaning for a label name no label answers.
std::string LabelHint(const Script& s, std::string_view wanted, bool as_word) {
  if (as_word) {
    if (std::string hint = ShortLabelHint(s, wanted); !hint.empty()) return hint;
  }
  std::string w = Lower(Trimmed(wanted));
  if (w.empty()) return "";
  for (const Label& l : s.labels) {
    if (Lower(Trimmed(l.written)) == w) return " (" + Quote(l.written) + "?)";
  }
  // A slip of one or two characters.
  const Label* nearest = nullptr;
  size_t best = 3;
  for (const Label& l : s.labels) {
    size_t d = Distance(Trimmed(l.written), w);
    if (d < best) best = d, nearest = &l;
  }
  return nearest ? " (" + Quote(nearest->written) + "?)" : "";
}

// ---- where pictures are looked for

enum class Mode { kUnknown, kPlay, kOther };

// What the lines above say about the mode and the scenario; a label line
// may be reached from anywhere, so both are unknown after one.
struct Where {
  Mode mode = Mode::kUnknown;
  int32_t scenario = -1;  // -1: unknown
};

class Linter;

// One script's walk, line by line, as the dispatcher and the readers of
// blocks and pages take its lines when it runs from top to bottom.
class ScriptLint {
 public:
  ScriptLint(Linter& game, const Script& s);
  void Run();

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
  size_t Branch(size_t i, const ScanResult& a);
  size_t Menu(size_t i, bool list);
  size_t Records(size_t i, int records);
  size_t Frames(size_t i);
  void RandomJump(size_t i, const ScanResult& a);
  void CheckPicture(size_t at, std::string_view what, std::string name);
  void CheckFile(size_t at, std::string_view what, std::string_view kind, std::string_view name, std::string_view then);
  void FlagIndex(size_t at, std::string_view what, const ScanResult& a);

  Linter& game_;
  const Script& s_;
  Where where_;
  int32_t flag_base_ = 0;
  bool base_reported_ = false;
  bool loop_mark_ = false;
  size_t brace_after_frames_ = SIZE_MAX;  // a brace a full LoopAnime block left to the dispatcher
};

class Linter {
 public:
  // `prefix`: what the store puts before the names it resolves.
  Linter(FileStore& files, std::string prefix) : files_(files), prefix_(std::move(prefix)) {}

  std::vector<LintFinding> Run(const std::vector<std::string>& scripts) {
    for (const std::string& name : scripts) {
      if (const Script* s = ScriptFor(name)) ScriptLint(*this, *s).Run();
    }
    std::stable_sort(findings_.begin(), findings_.end(), [](const LintFinding& a, const LintFinding& b) {
      return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return std::move(findings_);
  }

  // The script the engine opens for `name` (in any letter case), or null.
  const Script* ScriptFor(std::string_view name) {
    std::string host = files_.Resolve(name);
    auto found = scripts_.find(host);
    if (found != scripts_.end()) return found->second.get();
    std::unique_ptr<Script>& slot = scripts_[host];
    std::vector<uint8_t> data;
    if (files_.Size(host) && files_.Read(host, data, SIZE_MAX)) {
      std::string shown = StartsWith(host, prefix_) ? host.substr(prefix_.size()) : host;
      slot = std::make_unique<Script>(ReadScript(std::move(shown), data));
    }
    return slot.get();
  }

  bool Exists(std::string_view name) { return files_.Size(files_.Resolve(name)).has_value(); }

  void Add(LintFinding f) { findings_.push_back(std::move(f)); }

 private:
  FileStore& files_;
  std::string prefix_;
  std::map<std::string, std::unique_ptr<Script>> scripts_;
  std::vector<LintFinding> findings_;
};

ScriptLint::ScriptLint(Linter& game, const Script& s) : game_(game), s_(s) {
  // The engine starts in its opening mode with scenario 0 and quill.plt.
  if (Lower(s.name) == kStartScript) where_ = Where{Mode::kOther, 0};
}

void ScriptLint::AddLine(int line, LintKind kind, std::string reason) {
  game_.Add(LintFinding{s_.name, line, kind, std::move(reason)});
}

void ScriptLint::Add(size_t at, LintKind kind, std::string reason) {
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
      where_ = Where{};
      ++i;
      continue;
    }
    const Command* cmd = FindCommand(line);
    if (cmd && cmd->name[0] == '}' && !loop_mark_) {
      if (i == brace_after_frames_) {
        Add(i, LintKind::kStrayBrace,
            "LoopAnime stops reading after its tenth frame, so this brace is read as a line of its own and shown as "
            "story text");
      } else {
        Add(i, LintKind::kStrayBrace,
            "a brace that ends no block: with no LoopTilClick above it, it is shown as story text");
      }
      cmd = nullptr;
    } else if (cmd && cmd->name[0] == '}' && i == brace_after_frames_) {
      Add(i, LintKind::kStrayBrace,
          "LoopAnime stops reading after its tenth frame, so this brace is read as a line of its own and jumps back "
          "to the LoopTilClick mark");
    }
    if (!cmd) {
      if (std::optional<std::string> why = BeginsLikeCommand(line)) Add(i, LintKind::kUnknownCommand, *why);
      i = Page(i);
      continue;
    }
    i = RunCommand(i, *cmd);
  }
}

void ScriptLint::FileChecks() {
  const Line* bare = nullptr;
  int more = 0;
  for (size_t i = 0; i < s_.lines.size(); ++i) {
    const Line& l = s_.lines[i];
    if (l.split && (i == 0 || !s_.lines[i - 1].split || s_.lines[i - 1].number != l.number)) {
      size_t bytes = 0;
      size_t j = i;
      for (; j < s_.lines.size() && s_.lines[j].number == l.number; ++j) bytes += s_.lines[j].bytes;
      std::string_view rest = s_.lines[i + 1 < j ? i + 1 : i].text;
      std::string part = WithoutLineEnd(rest).empty() ? "its LF" : "the part from " + Quote(Head(rest, 16));
      Add(i, LintKind::kLongLine,
          "a line of " + std::to_string(bytes) + " bytes: the reader takes 127 at a time, so " + part +
              " is read as a line of its own");
    }
    std::string_view t = l.text;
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
    if (k + 1 == static_cast<size_t>(kLabelCapacity)) {
      AddLine(labels[k].line, LintKind::kOutOfRange,
              "the 1000th label: a script holds at most 999, and the program closes when it reads this one");
    }
    size_t j = s_.by_name.at(std::string(FieldText(labels[k].name)));
    if (j != k) {
      std::string first = " on line " + std::to_string(labels[j].line);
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
    if (First(line) == '\r') return j + 1;
    bool head = j == first;
    if (head) {
      int at = FindWaitMarker(line);
      if (at >= 0) line = line.substr(0, static_cast<size_t>(at));
    }
    if (StartsWith(line, "SetFontColor")) {
      Arguments(j, "the page's colour line", FindCommand("SetFontColor")->format);
    } else if (StartsWith(line, "SetFont")) {
      if (ScanArgs(line, kFontFormat).count < 1) {
        Add(j, LintKind::kArguments,
            "the page's font line reads no size (its form is \xE2\x80\x9C" + std::string(kFontFormat) +
                "\xE2\x80\x9D), so the font becomes 0 pixels high");
      }
    } else if (First(line) != '/') {
      ++text_lines;
      if (!head) {
        if (First(line) == ':') {
          Add(j, LintKind::kSwallowed,
              "a label line inside the text page" + from +
                  ": it is shown as text (and a jump to it lands inside the page)");
        } else if (const Command* c = WrittenCommand(line)) {
          Add(j, LintKind::kSwallowed,
              "inside the text page" + from + ", so it is shown as text, not run as " + std::string(CommandWord(*c)) +
                  " (an empty line ends a page)");
        } else if (std::optional<std::string> why = BeginsLikeCommand(line)) {
          Add(j, LintKind::kUnknownCommand, *why);
        } else if (int at = FindWaitMarker(line); at >= 0 && IsDigit(First(line.substr(static_cast<size_t>(at) + 5)))) {
          Add(j, LintKind::kSwallowed, "a wait marker works only on a page's first line: this one is shown as text");
        }
      }
      if (text_lines == kPageLineCapacity + 1) {
        Add(j, LintKind::kPageLimit,
            "the sixth text line of the page" + from + ": a page keeps five, so a redraw loses this one");
      }
      if (!s_.lines[j].split) TextLength(j, line);
    }
  }
  Add(first, LintKind::kOpenBlock,
      "the text page that begins here runs to the end of the file (no empty line ends it), so the program closes "
      "as soon as it is drawn");
  return n;
}

void ScriptLint::TextLength(size_t at, std::string_view line) {
  size_t markers = 0;
  for (size_t p = line.find(kNameMarker); p != std::string_view::npos;
       p = line.find(kNameMarker, p + kNameMarker.size())) {
    ++markers;
  }
  size_t written = line.size();
  size_t longest = written + markers * (kLongestName - kNameMarker.size());
  std::string name = " with a five-character name for \xEF\xBC\xA0\xEF\xBC\xA0\xEF\xBC\xA0";
  if (longest > kLineLimit) {
    Add(at, LintKind::kPageLimit,
        name + " this text line grows to " + std::to_string(longest) +
            " bytes, past the line buffer's 127, and is cut there");
  } else if (written > kPageLineLimit) {
    Add(at, LintKind::kPageLimit,
        "a text line of " + std::to_string(written) +
            " bytes with its line end: the page keeps 79, so a redraw cuts it");
  } else if (longest > kPageLineLimit) {
    Add(at, LintKind::kPageLimit,
        name.substr(1) + " this text line grows to " + std::to_string(longest) +
            " bytes with its line end: the page keeps 79, so a redraw cuts it");
  }
}

ScanResult ScriptLint::Arguments(size_t i, std::string_view what, const char* format) {
  ScanResult a = ScanArgs(Text(i), format);
  int need = Conversions(format);
  if (a.count >= need) return a;
  std::string hint;
  for (int k = 0; k < a.count; ++k) {
    std::string_view w = a.Word(k);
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
  bool root = where_.mode != Mode::kPlay;
  bool folders = where_.mode != Mode::kOther;
  if (where_.scenario >= kScenarioCount) {
    // No folder for that number: the name alone.
    root = true;
    folders = false;
  }
  std::vector<std::string> places;
  if (root) places.emplace_back();
  if (folders && where_.scenario >= 0) places.emplace_back(kScenarioFolders[where_.scenario]);
  if (folders && where_.scenario < 0) places.insert(places.end(), kScenarioFolders, kScenarioFolders + kScenarioCount);
  for (const std::string& p : places) {
    if (game_.Exists(p + name)) return;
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
  if (game_.Exists(name)) return;
  std::string hint;
  if (!name.empty() && (name.back() == ')' || name.back() == ',')) hint = " (a name ends at the next blank)";
  Add(at, LintKind::kMissingFile,
      std::string(what) + ": no " + std::string(kind) + " " + Quote(name) +
          " in the game folder, in any letter case, so " + std::string(then) + hint);
}

void ScriptLint::FlagIndex(size_t at, std::string_view what, const ScanResult& a) {
  if (!a.Has(0)) return;
  int32_t n = a.Int(0);
  if (n >= 0 && n < kFlagCount) return;
  Add(at, LintKind::kFlagIndex,
      std::string(what) + " names flag " + std::to_string(n) + ": the flags are 0-79, and the engine refuses it");
}

size_t ScriptLint::RunCommand(size_t i, const Command& c) {
  std::string_view line = Text(i);
  std::string word(CommandWord(c));
  if (!LooksLike(line, c)) {
    Add(i, LintKind::kTakenAsCommand,
        Quote(LeadingWord(line)) + " runs the command " + word + ": the engine compares only its first " +
            std::to_string(c.compared) + " characters" + MeantBy(LeadingWord(line), &c).Hint());
  }
  ScanResult a;
  if (c.format) a = Arguments(i, word, c.format);
  std::string name(c.name);

  if (name == "GOTO") {
    char tag[kLabelNameSize];
    TagOf(line.size() >= 5 ? line.substr(5) : std::string_view(), tag);
    std::string hint = First(TagText(tag)) == ' ' ? " (the name follows GOTO after exactly one blank)" : "";
    if (!HasLabel(s_, tag) && !hint.empty()) {
      Add(i, LintKind::kMissingLabel,
          "GOTO: no label " + Quote(TagText(tag)) + " in " + s_.name + ", so the script goes on after the line" + hint);
    } else {
      Jump(i, s_, tag, "GOTO", "the script goes on after the line", false);
    }
  } else if (name == "CheckFlg(" || name == "CheckFlg2") {
    return Branch(i, a);
  } else if (name == "RandJump") {
    RandomJump(i, a);
  } else if (name == "LoadPilot") {
    if (!a.Has(0)) return i + 1;
    std::string_view file = a.Word(0).substr(0, kScriptNameSize - 1);
    const Script* target = game_.ScriptFor(file);
    if (!target) {
      CheckFile(i, "LoadPilot", "script", file, "the program closes there");
    } else if (a.Has(1)) {
      char tag[kLabelNameSize];
      TagOf(a.Word(1), tag);
      Jump(i, *target, tag, "LoadPilot", "the script runs from its first line", true);
    }
  } else if (name == "SetStackGoLabel") {
    std::string_view wanted = a.Word(0);
    bool found =
        std::any_of(s_.labels.begin(), s_.labels.end(), [&](const Label& l) { return FieldText(l.name) == wanted; });
    if (a.Has(0) && !found) {
      Add(i, LintKind::kMissingLabel,
          "SetStackGoLabel: no label named exactly " + Quote(wanted) + " in " + s_.name +
              ", so the return point stays where it was" + LabelHint(s_, wanted, true));
    }
  } else if (name == "menu") {
    return Menu(i, false);
  } else if (name == "MeshMenu") {
    return Menu(i, true);
  } else if (name == "MaskPut ") {
    return Records(i, 3);
  } else if (name == "MaskPut2" || name == "SlowMaskPut") {
    return Records(i, 2);
  } else if (name == "LoopAnime") {
    return Frames(i);
  } else if (name == "LoadBMP" || name == "LoadPutBMP") {
    if (a.Has(0)) CheckPicture(i, word, std::string(a.Word(0)) + ".BMP");
    int slot_at = name == "LoadBMP" ? 1 : 7;
    if (a.Has(slot_at) && (a.Int(slot_at) < 0 || a.Int(slot_at) >= kScriptSlots)) {
      Add(i, LintKind::kOutOfRange,
          word + " names picture slot " + std::to_string(a.Int(slot_at)) +
              ": scripts have slots 0-9, and the engine refuses it");
    }
  } else if (name == "LoadAnime") {
    char tenth = line.size() > 9 ? line[9] : '\0';
    if (tenth != '(' && tenth != '2') {
      Add(i, LintKind::kArguments,
          "LoadAnime is told from LoadAnime2 by its tenth character, " + Quote(line.substr(9, 1)) +
              " here: the engine reads nothing from the line");
    } else {
      ScanResult sheet =
          Arguments(i, tenth == '2' ? "LoadAnime2" : "LoadAnime", tenth == '2' ? kMaskedSheetFormat : kSheetFormat);
      if (sheet.Has(0) && sheet.Word(0).size() > kSheetNameChars) {
        Add(i, LintKind::kArguments,
            "a sheet name of " + std::to_string(sheet.Word(0).size()) +
                " characters: the animation's field holds 15 before \xE2\x80\x9C.BMP\xE2\x80\x9D");
      } else if (sheet.Has(0)) {
        CheckPicture(i, tenth == '2' ? "LoadAnime2" : "LoadAnime", std::string(sheet.Word(0)) + ".BMP");
      }
    }
  } else if (name == "ChangeMusic") {
    if (a.Has(0)) CheckFile(i, word, "music", a.Word(0), "nothing plays");
  } else if (name == "Wave(") {
    // A voice is looked for behind the voice folder of the command line; this
    // check takes it as the game folder.
    if (a.Has(0))
      CheckFile(i, word, a.Word(0).find(".SAY") != std::string_view::npos ? "voice" : "sound", a.Word(0),
                "nothing is heard");
  } else if (name == "WaveOnly") {
    if (a.Has(0)) CheckFile(i, word, "sound", a.Word(0), "nothing is heard");
  } else if (name == "SetFlag(" || name == "SetFlag2" || name == "IncFlag2" || name == "SetLookFlag") {
    FlagIndex(i, word, a);
  } else if (name == "FlgShift") {
    if (a.Has(0)) flag_base_ = a.Int(0);
    flag_base_ = Wrapping(int64_t{flag_base_} * 20);
    base_reported_ = false;
    int64_t k = int64_t{10} + flag_base_;
    if (k < 0 || k >= kFlagCount) {
      Add(i, LintKind::kFlagIndex,
          "FlgShift sets FlagBase " + std::to_string(flag_base_) + ", so a list menu counts its entries in flags " +
              std::to_string(k) + " and on, past 79: a MeshMenu choice then ends the program");
      base_reported_ = true;
    }
  } else if (name == "Push") {
    flag_base_ = 0;
    base_reported_ = false;
  } else if (name == "LoopTilClick") {
    loop_mark_ = true;
  } else if (name == "Custumup") {
    where_.scenario = a.Int(0) & 0xFFFF;
    if (where_.scenario >= kScenarioCount) {
      Add(i, LintKind::kOutOfRange,
          "scenario " + std::to_string(where_.scenario) +
              ": scenarios are 0-4, and no picture folder, window picture or end mark belongs to this one");
    }
  } else if (name == "SetMode") {
    std::string mode = Lower(a.Word(0));
    if (mode == "play" || mode == "omake") {
      where_.mode = Mode::kPlay;
    } else if (mode == "logo" || mode == "mmenu") {
      where_.mode = Mode::kOther;
    } else if (a.Has(0)) {
      Add(i, LintKind::kArguments,
          "SetMode names no mode: " + Quote(a.Word(0)) + " is none of LOGO, MMENU, PLAY and OMAKE, so nothing changes");
    }
  } else if (name == "MainMenu") {
    for (const char* p : kTitlePictures) CheckFile(i, "MainMenu", "title picture", p, "the program closes there");
    for (const char* folder : kScenarioFolders) {
      std::string script = std::string(folder, std::strlen(folder) - 1) + ".plt";
      const Script* target = game_.ScriptFor(script);
      if (!target) {
        CheckFile(i, "MainMenu", "scenario script", script, "choosing that scenario closes the program");
        continue;
      }
      char tag[kLabelNameSize];
      TagOf(kStartLabel, tag);
      Jump(i, *target, tag, "MainMenu's scenario", "the scenario runs from its first line", true);
      TagOf(kBonusLabel, tag);
      Jump(i, *target, tag, "MainMenu's bonus part", "the bonus part runs from the script's first line", true);
    }
    where_ = Where{};
  } else if (name == "InputName") {
    for (const char* p : kNamePictures) CheckFile(i, "InputName", "picture", p, "the program closes there");
    where_.mode = Mode::kPlay;  // the end button leaves in mode 5
  } else if (name == "Readystaff" || name == "CheckAllEnd") {
    CheckFile(i, word, "staff file", kStaffFile, "starting the staff roll closes the program");
  } else if (name == "LoadData") {
    where_ = Where{};
  }
  return i + 1;
}

size_t ScriptLint::Branch(size_t i, const ScanResult& a) {
  struct Entry {
    size_t at;
    char tag[kLabelNameSize];
  };
  std::vector<Entry> entries;
  size_t n = s_.lines.size();
  size_t j = i + 1;
  for (; j < n && First(Text(j)) != '}'; ++j) {
    if (entries.size() >= static_cast<size_t>(kMenuEntries)) continue;
    Entry e{j, {}};
    std::string_view line = Text(j);
    TagOf(line.size() >= 4 ? line.substr(4) : std::string_view(), e.tag);
    entries.push_back(e);
  }
  std::string word(LeadingWord(Text(i)));
  if (j == n) Add(i, LintKind::kOpenBlock, word + "'s branch block runs to the end of the file: no line begins with }");
  if (a.Has(0) && a.Word(0).size() > static_cast<size_t>(kFlagCount)) {
    Add(i, LintKind::kOutOfRange,
        "a condition of " + std::to_string(a.Word(0).size()) + " characters: at most 80, one for each flag");
  }
  const char* when[2] = {"when the condition is not met", "when it is met"};
  for (size_t k = 0; k < 2; ++k) {
    if (k >= entries.size()) {
      Add(i, LintKind::kMissingLabel,
          word + "'s branch block gives no label for " + std::string(when[k]) + ", so the script goes on after it");
      continue;
    }
    Jump(entries[k].at, s_, entries[k].tag, word + " " + when[k],
         "the script goes on after the block" + EveryLineCounts(Text(entries[k].at)), false);
  }
  return j < n ? j + 1 : n;
}

size_t ScriptLint::Menu(size_t i, bool list) {
  size_t n = s_.lines.size();
  size_t j = i + 1;
  int count = 0;
  int limit = list ? kListMenuEntries : kMenuEntries;
  const char* word = list ? "MeshMenu" : "menu";
  bool counters_reported = false;
  for (; j < n && First(Text(j)) != '}'; ++j, ++count) {
    std::string_view line = Text(j);
    if (count == limit) {
      Add(j, LintKind::kOutOfRange,
          std::string(word) + " holds " + std::to_string(limit) + " entries: this one and any after it are dropped");
    }
    if (count >= limit) continue;
    if (const Command* c = WrittenCommand(line)) {
      Add(j, LintKind::kSwallowed,
          std::string("read as an entry of the ") + word + " above, not run as " + std::string(CommandWord(*c)));
      continue;
    }
    char tag[kLabelNameSize];
    std::string entry = std::string(word) + " entry " + std::to_string(count + 1);
    if (!list) {
      TagOf(line.size() > 24 ? line.substr(24) : std::string_view(), tag);
      Jump(j, s_, tag, entry, "the script goes on after the menu" + EveryLineCounts(line), false);
      continue;
    }
    // The label's last two characters become the entry's number and how
    // often it was taken; the first choice falls back one count at most.
    TagOf(line.size() > 4 ? line.substr(4) : std::string_view(), tag);
    tag[6] = static_cast<char>('1' + count);
    bool found = HasLabel(s_, tag);
    if (!found && static_cast<int8_t>(tag[7]) > '0') {
      char before[kLabelNameSize];
      std::memcpy(before, tag, sizeof before);
      --before[7];
      found = HasLabel(s_, before);
    }
    if (!found) Jump(j, s_, tag, entry + " on its first choice", "the menu stays up" + EveryLineCounts(line), false);
    int64_t k = int64_t{10} + flag_base_ + count;
    if (!base_reported_ && !counters_reported && (k < 0 || k >= kFlagCount)) {
      Add(j, LintKind::kFlagIndex,
          entry + " counts its choices in flag " + std::to_string(k) + " (10 + FlagBase " + std::to_string(flag_base_) +
              " + " + std::to_string(count) + "), past 79: choosing it ends the program");
      counters_reported = true;
    }
  }
  if (j == n)
    Add(i, LintKind::kOpenBlock, std::string(word) + "'s entries run to the end of the file: no line begins with }");
  return j < n ? j + 1 : n;
}

size_t ScriptLint::Records(size_t i, int records) {
  size_t n = s_.lines.size();
  std::string word(LeadingWord(Text(i)));
  for (int k = 0; k <= records; ++k) {
    size_t j = i + 1 + static_cast<size_t>(k);
    if (j >= n) {
      Add(i, LintKind::kOpenBlock,
          word + " reads " + std::to_string(records) + " record lines and one more, but the file ends first");
      return n;
    }
    std::string_view line = Text(j);
    if (const Command* c = WrittenCommand(line)) {
      std::string as = k < records ? "a record line" : "the line it ignores";
      Add(j, LintKind::kSwallowed,
          "read as " + word + "'s " + as + " (it takes " + std::to_string(records) +
              " records and one more line), so " + std::string(CommandWord(*c)) + " is not run");
      continue;
    }
    if (k < records) {
      ScanResult a = ScanArgs(line, kBlitRecordFormat);
      if (a.count < 7) {
        Add(j, LintKind::kArguments,
            word + "'s record line reads " + std::to_string(a.count) + " of its 7 numbers (its form is \xE2\x80\x9C" +
                std::string(kBlitRecordFormat) + "\xE2\x80\x9D: each comma right after its number)");
      }
    } else if (static_cast<unsigned char>(First(line)) >= 0x80) {
      Add(j, LintKind::kSwallowed,
          "read as the line " + word + " ignores (it takes " + std::to_string(records) +
              " records and one more line), so this text is never shown");
    }
  }
  return i + 2 + static_cast<size_t>(records);
}

size_t ScriptLint::Frames(size_t i) {
  size_t n = s_.lines.size();
  size_t j = i + 1;
  int frames = 0;
  while (frames < kLoopFrames) {
    if (j >= n) {
      Add(i, LintKind::kOpenBlock, "LoopAnime's frame lines run to the end of the file: no line begins with }");
      return n;
    }
    std::string_view line = Text(j++);
    if (First(line) == '}') return j;
    if (const Command* c = WrittenCommand(line)) {
      Add(j - 1, LintKind::kSwallowed,
          "read as a frame line of LoopAnime, so " + std::string(CommandWord(*c)) + " is not run");
      continue;
    }
    // The name from the fifth character, without the line end, cut at its first ".".
    std::string_view name = WithoutLineEnd(line.size() > 4 ? line.substr(4) : std::string_view());
    name = name.substr(0, name.find('.'));
    if (name.empty()) {
      Add(j - 1, LintKind::kArguments, "a LoopAnime frame line without a name (it starts at the fifth character)");
      continue;
    }
    CheckPicture(j - 1, "LoopAnime", std::string(name) + ".BMP");
    ++frames;
  }
  if (j < n && First(Text(j)) == '}') brace_after_frames_ = j;
  return j;
}

void ScriptLint::RandomJump(size_t i, const ScanResult& a) {
  if (!a.Has(2)) return;
  std::string_view pattern = a.Word(0);
  int32_t low = a.Int(1), high = a.Int(2);
  int32_t span = Wrapping(int64_t{high} - low + 1);
  int64_t count = span == 0 ? 1 : std::min<int64_t>(std::llabs(int64_t{span}), kRandomValues);
  std::string drawn = std::to_string(low);
  if (count > 1) drawn += "-" + std::to_string(Wrapping(int64_t{low} + count - 1));
  if (high < low - int64_t{1}) {
    Add(i, LintKind::kArguments,
        "RandJump's low bound is above its high one, so the engine draws " + drawn + ", not " + std::to_string(high) +
            "-" + std::to_string(low));
  }
  std::vector<std::string> missing;
  int64_t missing_count = 0;
  std::string hint;
  std::map<std::string, std::string> cut;  // an 8-byte tag and the first longer label that gave it
  bool cut_reported = false;
  std::string label;
  for (int64_t k = 0; k < count; ++k) {
    int32_t v = Wrapping(int64_t{low} + k);
    if (!FormatLabelPattern(pattern, v, label)) {
      Add(i, LintKind::kArguments,
          "RandJump's pattern " + Quote(pattern) +
              " may hold one integer conversion (as in DICE_%03d) and nothing else, so the engine does not jump");
      return;
    }
    char tag[kLabelNameSize];
    TagOf(label, tag);
    if (label.size() > 8 && !cut_reported) {
      auto [it, fresh] = cut.emplace(std::string(TagText(tag)), label);
      if (!fresh && it->second != label) {
        Add(i, LintKind::kLabelCollision,
            "RandJump's pattern gives labels of " + std::to_string(label.size()) +
                " characters, but a jump compares 8: " + Quote(it->second) + " and " + Quote(label) + " both go to " +
                Quote(it->first));
        cut_reported = true;
      }
    }
    if (HasLabel(s_, tag)) continue;
    ++missing_count;
    if (missing.size() < 4) missing.push_back(Quote(TagText(tag)));
    if (missing_count == 1) hint = ShortLabelHint(s_, TagText(tag));
  }
  if (missing_count == 0) return;
  std::string names;
  for (size_t k = 0; k < missing.size(); ++k) names += (k ? ", " : "") + missing[k];
  if (missing_count > static_cast<int64_t>(missing.size())) {
    names += " and " + std::to_string(missing_count - static_cast<int64_t>(missing.size())) + " more";
  }
  Add(i, LintKind::kMissingLabel,
      "RandJump draws " + drawn + ": no label " + names + " in " + s_.name + ", so the script goes on after the line" +
          hint);
}

}  // namespace

std::vector<LintFinding> LintScripts(FileStore& files, const std::vector<std::string>& scripts) {
  return Linter(files, "").Run(scripts);
}

std::vector<LintFinding> LintGame(const std::filesystem::path& folder) {
  std::vector<std::string> scripts;
  std::error_code ec;
  for (const fs::directory_entry& d : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    std::string name = d.path().filename().string();
    if (d.is_regular_file(ignored) && name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".plt") {
      scripts.push_back(name);
    }
  }
  std::sort(scripts.begin(), scripts.end());
  // The store names the files it finds below its folder as "folder/name".
  std::string root = folder.string();
  DiskFileStore files(root);
  std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
  return Linter(files, prefix).Run(scripts);
}

int RunLint(const std::string& folder, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    err << "quillo: --lint: " << folder << " is no folder\n";
    return 2;
  }
  DiskFileStore files(folder);
  if (!files.Size(files.Resolve(kStartScript))) {
    err << "quillo: --lint: " << folder << " holds no start script " << kStartScript << "\n";
    return 2;
  }
  std::vector<LintFinding> findings = LintGame(folder);
  for (const LintFinding& f : findings) out << f.file << ":" << f.line << ": " << f.reason << "\n";
  out.flush();
  return findings.empty() ? 0 : 1;
}

}  // namespace quillo
