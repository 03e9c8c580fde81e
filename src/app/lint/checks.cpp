/*
 * Judges each command line of a script by what its command would do with it. RunCommand first
 * reports a line whose word is not quite the command's, then scans the arguments and calls the
 * row's own check, found by handler in kRows. A check adds its findings and returns the index of
 * the line to go on from, so one that reads a block can pass over several lines. Checks also leave
 * notes for later lines in flag_base_, loop_mark_, push_line_ and where_, so the lines have to be
 * taken in script order.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

#include "anim/blink.h"
#include "anim/lipsync.h"
#include "anim/sprite.h"
#include "app/lint/command_words.h"
#include "app/lint/script_lint.h"
#include "app/lint/text.h"
#include "core/bytes.h"
#include "graphics/picture_commands.h"
#include "graphics/picture_load.h"
#include "graphics/repaint.h"
#include "graphics/reveal.h"
#include "message/message_window.h"
#include "message/text_display.h"
#include "reader/labels.h"
#include "reader/scan.h"
#include "save/save_slots.h"
#include "screens/choice_menu.h"
#include "screens/name_input.h"
#include "screens/staff_roll.h"
#include "screens/title_menu.h"
#include "script/commands.h"
#include "script/control.h"
#include "script/flags.h"
#include "sound/music.h"
#include "sound/wave.h"

namespace quillo::lint {
namespace {

constexpr size_t kSheetNameChars = 15;  // the sheet's field holds the name and ".BMP"

// Each row of the command table, found by its handler, and what the check
// does with its lines beyond their form and arguments: a check of its own,
// or nothing (null).
struct RowEntry {
  CommandHandler handler;
  // Called with the line's index, the command row and its scanned arguments. The index it returns
  // has to lie past the one given, or the loop in Run would not end.
  ScriptLint::Check check;
};
using L = ScriptLint;
// EntryOf stops at the first match, so the order is free as long as a handler stands here once. A
// command with nothing to check still needs a row with a null check, because CheckKindOf reports a
// handler without a row as kMissing.
const RowEntry kRows[] = {
    {CheckFlg, &L::Branch},
    {CheckFlg2, &L::Branch},
    {ChangeMusic, &L::Music},
    {ContMusic, nullptr},
    {ContSound, nullptr},
    {NoEffect, nullptr},  // ChangeMouse, FlushMap, NoClearText
    {Custumup, &L::Scenario},
    {CheckAllEnd, &L::StaffFile},
    {DrawSw, nullptr},
    {EndMepati, nullptr},
    {FlushFlg2, nullptr},
    {FlushFlg, nullptr},
    {FlgShift, &L::Shift},
    {GCLS, nullptr},
    {GOTO, &L::Goto},
    {g_boxfill, nullptr},
    {g_str, nullptr},
    {IncFlag2, &L::Flag},
    {InputName, &L::NameInput},
    {KillAnime, nullptr},
    {LastJuge, nullptr},
    {LoadData, &L::SavedGame},
    {LoadAnime, &L::Sheet},
    {LoopAnime, &L::Frames},
    {LOCATE, &L::WindowLook},
    {LoadPilot, &L::Pilot},
    {LoadPutBMP, &L::PicturePut},
    {LoadBMP, &L::PictureLoad},
    {LoopTilClick, &L::LoopMark},
    {MeshMenu, &L::ListMenu},
    {MaskPut, &L::ThreeRecords},
    {MainMenu, &L::TitleMenu},
    {MaskPut2, &L::TwoRecords},
    {MesWindowCreate, &L::WindowLook},
    {MesWindowCustum, &L::WindowLayout},
    {menu, &L::PictureMenu},
    {Push, &L::Mark},
    {Pop, nullptr},
    {PauseMusic, nullptr},
    {PauseSound, nullptr},
    {PutBMP, nullptr},
    {RandJump, &L::RandomJump},
    {ResetReplayFlg, nullptr},
    {Readystaff, &L::StaffFile},
    {SetStackGoLabel, &L::StackLabel},
    {SlowMaskPut, &L::TwoRecords},
    {SlowPutBMP, nullptr},
    {SetFlag, &L::Flag},
    {SetFlag2, &L::Flag},
    {SetReplayFlg, nullptr},
    {StartMepati, nullptr},
    {StartKutipaku2, nullptr},
    {StartKutipaku, nullptr},
    {StartAnime, nullptr},
    {StopMusic, nullptr},
    {SetMode, &L::ModeLine},
    {SetLookFlag, &L::Flag},
    {SetEndFlag, nullptr},
    {SetFontColor, nullptr},
    {SetDrawSpeed, nullptr},
    {WaitClick, nullptr},
    {Wait, nullptr},
    {Wave, &L::Voice},
    {WaveOnly, &L::Sound},
    {LoopBrace, nullptr},
};

const RowEntry* EntryOf(const Command& row) {
  for (const RowEntry& r : kRows) {
    if (r.handler == row.handler) return &r;
  }
  return nullptr;
}

}  // namespace

RowCheck CheckKindOf(const Command& row) {
  const RowEntry* r = EntryOf(row);
  if (!r) return RowCheck::kMissing;
  return r->check ? RowCheck::kOwn : RowCheck::kNone;
}

// Every line a command runs: written as another word, its arguments, then
// its row's own check.
size_t ScriptLint::RunCommand(size_t i, const Command& c) {
  std::string_view line = Text(i);
  // The two findings exclude each other: a line that begins with another word is not judged as
  // story text as well.
  if (!LooksLike(line, c)) {
    Add(i, LintKind::kTakenAsCommand,
        Quote(LeadingWord(line)) + " runs the command " + std::string(CommandWord(c)) +
            ": the engine compares only its first " + std::to_string(c.compared) + " characters" +
            MeantBy(LeadingWord(line), &c).Hint());
  } else if (std::optional<std::string> why = StoryAsCommand(line, c, push_line_)) {
    Add(i, LintKind::kStoryAsCommand, *why);
  }
  // Stays as constructed for a row without a format. Goto and Sheet do not use it and read the
  // line's text themselves.
  ScanResult a;
  if (c.format) a = Arguments(i, CommandWord(c), c.format);
  const RowEntry* r = EntryOf(c);
  // A handler without a row is treated like a row without a check: the walk moves on by one line.
  return r && r->check ? (this->*(r->check))(i, c, a) : i + 1;
}

size_t ScriptLint::Goto(size_t i, const Command& c, const ScanResult&) {
  std::string_view line = Text(i);
  std::string word(CommandWord(c));
  char tag[kLabelNameSize];
  // The name is taken from a fixed column, whatever stands before it. The length is tested first
  // because substr throws when asked to start past the end; a shorter line hands TagOf an empty
  // name instead.
  TagOf(line.size() >= kGotoLabelColumn ? line.substr(kGotoLabelColumn) : std::string_view(), tag);
  std::string hint = First(TagText(tag)) == ' ' ? " (the name follows " + word + " after exactly one blank)" : "";
  // The finding about the extra blank is written here because Jump takes no such hint. A label
  // that does exist goes to Jump, which then says nothing, even when its tag begins with a blank.
  if (!HasLabel(s_, tag) && !hint.empty()) {
    Add(i, LintKind::kMissingLabel,
        word + ": no label " + Quote(TagText(tag)) + " in " + s_.name + ", so the script goes on after the line" +
            hint);
  } else {
    Jump(i, s_, tag, word, "the script goes on after the line", false);
  }
  return i + 1;
}

size_t ScriptLint::Pilot(size_t i, const Command& c, const ScanResult& a) {
  if (!a.Has(0)) return i + 1;
  std::string word(CommandWord(c));
  // The name is cut to kScriptNameSize - 1 characters before the lookup, so a longer one is looked
  // for, and reported, in its shortened form.
  std::string_view file = a.Word(0).substr(0, kScriptNameSize - 1);
  const Script* target = game_.ScriptFor(file);
  if (!target) {
    CheckFile(i, word, "script", file, "the program closes there");
  } else if (a.Has(1)) {
    // The label is optional: with the file name alone there is no jump to check.
    char tag[kLabelNameSize];
    TagOf(a.Word(1), tag);
    Jump(i, *target, tag, word, "the script runs from its first line", true);
  }
  return i + 1;
}

size_t ScriptLint::StackLabel(size_t i, const Command& c, const ScanResult& a) {
  std::string_view wanted = a.Word(0);
  // The name has to equal a label's stored field exactly, whereas the jump checks go through TagOf
  // and HasLabel.
  bool found =
      std::any_of(s_.labels.begin(), s_.labels.end(), [&](const Label& l) { return FieldText(l.name) == wanted; });
  if (a.Has(0) && !found) {
    Add(i, LintKind::kMissingLabel,
        std::string(CommandWord(c)) + ": no label named exactly " + Quote(wanted) + " in " + s_.name +
            ", so the return point stays where it was" + LabelHint(s_, wanted, true));
  }
  return i + 1;
}

// These four fit the shared block readers to the signature the table needs, with the kind of menu
// or the number of records fixed. The index they return is the one Menu or Records gives, not
// simply the next line.
size_t ScriptLint::PictureMenu(size_t i, const Command& c, const ScanResult&) { return Menu(i, c, false); }
size_t ScriptLint::ListMenu(size_t i, const Command& c, const ScanResult&) { return Menu(i, c, true); }
size_t ScriptLint::ThreeRecords(size_t i, const Command&, const ScanResult&) { return Records(i, 3); }
size_t ScriptLint::TwoRecords(size_t i, const Command&, const ScanResult&) { return Records(i, 2); }

// A picture loaded into the slot that argument `slot_at` names.
void ScriptLint::LoadedPicture(size_t i, const Command& c, const ScanResult& a, int slot_at) {
  // Name and slot are judged separately, so one line can bring two findings.
  std::string word(CommandWord(c));
  if (a.Has(0)) CheckPicture(i, word, std::string(a.Word(0)) + ".BMP");
  if (a.Has(slot_at) && (a.Int(slot_at) < 0 || a.Int(slot_at) >= kScriptSlots)) {
    Add(i, LintKind::kOutOfRange,
        word + " names picture slot " + std::to_string(a.Int(slot_at)) + ": scripts have slots 0-" +
            std::to_string(kScriptSlots - 1) + ", and the engine refuses it");
  }
}

size_t ScriptLint::PictureLoad(size_t i, const Command& c, const ScanResult& a) {
  LoadedPicture(i, c, a, 1);
  return i + 1;
}

size_t ScriptLint::PicturePut(size_t i, const Command& c, const ScanResult& a) {
  // Arguments count from 0: the slot is the eighth value of this row, but the second in
  // PictureLoad.
  LoadedPicture(i, c, a, 7);
  return i + 1;
}

size_t ScriptLint::Sheet(size_t i, const Command&, const ScanResult&) {
  std::string_view line = Text(i);
  // A line that ends before its tenth character gives a zero here, which is neither '(' nor '2'.
  char tenth = line.size() > 9 ? line[9] : '\0';
  if (tenth != '(' && tenth != '2') {
    Add(i, LintKind::kArguments,
        std::string(LeadingWord(kSheetFormat)) + " is told from " + std::string(LeadingWord(kMaskedSheetFormat)) +
            " by its tenth character, " + Quote(line.substr(9, 1)) + " here: the engine reads nothing from the line");
    return i + 1;
  }
  const char* format = tenth == '2' ? kMaskedSheetFormat : kSheetFormat;
  std::string word(LeadingWord(format));
  // The scan waits until now because the format depends on the tenth character. Arguments itself
  // reports a line that falls short of the format.
  ScanResult sheet = Arguments(i, word, format);
  // A name of 16 characters is reported for its length and not looked up. One of 15 still fits and
  // goes to CheckPicture with ".BMP" added.
  if (sheet.Has(0) && sheet.Word(0).size() > kSheetNameChars) {
    Add(i, LintKind::kArguments,
        "a sheet name of " + std::to_string(sheet.Word(0).size()) + " characters: the animation's field holds " +
            std::to_string(kSheetNameChars) + " before \xE2\x80\x9C.BMP\xE2\x80\x9D");
  } else if (sheet.Has(0)) {
    CheckPicture(i, word, std::string(sheet.Word(0)) + ".BMP");
  }
  return i + 1;
}

size_t ScriptLint::Music(size_t i, const Command& c, const ScanResult& a) {
  if (a.Has(0)) CheckFile(i, CommandWord(c), "music", a.Word(0), "nothing plays");
  return i + 1;
}

size_t ScriptLint::Voice(size_t i, const Command& c, const ScanResult& a) {
  // A voice is looked for behind the voice folder of the command line; this
  // check takes it as the game folder.
  if (a.Has(0)) {
    // The kind does more than fill the message: CheckFile picks the content check by it, so the
    // two words have to stay as they are spelt there. The ".SAY" is matched in capitals only.
    CheckFile(i, CommandWord(c), a.Word(0).find(".SAY") != std::string_view::npos ? "voice" : "sound", a.Word(0),
              "nothing is heard");
  }
  return i + 1;
}

size_t ScriptLint::Sound(size_t i, const Command& c, const ScanResult& a) {
  if (a.Has(0)) CheckFile(i, CommandWord(c), "sound", a.Word(0), "nothing is heard");
  return i + 1;
}

size_t ScriptLint::Flag(size_t i, const Command& c, const ScanResult& a) {
  FlagIndex(i, CommandWord(c), a);
  return i + 1;
}

size_t ScriptLint::Shift(size_t i, const Command& c, const ScanResult& a) {
  if (a.Has(0)) flag_base_ = a.Int(0);
  // The multiplication happens with or without an argument. FlgShift with 3 makes the base 60;
  // another one below it that reads no argument makes that 1200. The product is formed in 64 bits
  // so that it cannot overflow before Wrapping takes it.
  flag_base_ = Wrapping(int64_t{flag_base_} * 20);
  base_reported_ = false;
  // Added in 64 bits as well, so a base near the end of its range cannot overflow the sum.
  int64_t k = int64_t{kListCounterFlag} + flag_base_;
  if (k < 0 || k >= kFlagCount) {
    Add(i, LintKind::kFlagIndex,
        std::string(CommandWord(c)) + " sets FlagBase " + std::to_string(flag_base_) +
            ", so a list menu counts its entries in flags " + std::to_string(k) + " and on, past " +
            std::to_string(kFlagCount - 1) + ": a " + std::string(CommandWord(RowOf(MeshMenu))) +
            " choice then ends the program");
    // Notes that this base has had its finding. The next FlgShift or Push clears the note along
    // with the base.
    base_reported_ = true;
  }
  return i + 1;
}

size_t ScriptLint::Mark(size_t i, const Command&, const ScanResult&) {
  // A Push puts the base back to 0, so a shift above it does not count for the lines below. The
  // number kept for StoryAsCommand is the line's number in the file, not its index in s_.lines.
  flag_base_ = 0;
  base_reported_ = false;
  push_line_ = s_.lines[i].number;
  return i + 1;
}

size_t ScriptLint::LoopMark(size_t i, const Command&, const ScanResult&) {
  // Run reads this when it meets a brace: without the mark the brace is reported and treated as
  // text.
  loop_mark_ = true;
  return i + 1;
}

size_t ScriptLint::Scenario(size_t i, const Command&, const ScanResult& a) {
  // The low 16 bits are kept, so -1 becomes 65535 and 65536 becomes 0. A number past the last
  // scenario is stored all the same; CheckPicture tests for it before it indexes the folder table.
  where_.scenario = a.Int(0) & 0xFFFF;
  if (where_.scenario >= kScenarioCount) {
    Add(i, LintKind::kOutOfRange,
        "scenario " + std::to_string(where_.scenario) + ": scenarios are 0-" + std::to_string(kScenarioCount - 1) +
            ", and no picture folder, window picture or end mark belongs to this one");
  }
  return i + 1;
}

size_t ScriptLint::ModeLine(size_t i, const Command& c, const ScanResult& a) {
  std::string word = Lower(a.Word(0));
  std::string names;
  constexpr size_t kModes = std::size(kModeNames);
  for (size_t k = 0; k < kModes; ++k) {
    const ModeName& n = kModeNames[k];
    // Both sides are lowered, so the mode's name matches in any letter case. An unknown name falls
    // through the loop and leaves where_ as it was.
    if (Lower(n.word) == word) {
      // Pictures come from the scenario's folder in the scenario and its bonus part.
      where_.mode = n.mode == mode::kPlay || n.mode == mode::kBonus ? Mode::kPlay : Mode::kOther;
      return i + 1;
    }
    // Builds the list for the finding as the search goes on: three names would come out as "A, B
    // and C".
    names += (k == 0 ? "" : k + 1 < kModes ? ", " : " and ") + std::string(n.word);
  }
  if (a.Has(0)) {
    Add(i, LintKind::kArguments,
        std::string(CommandWord(c)) + " names no mode: " + Quote(a.Word(0)) + " is none of " + names +
            ", so nothing changes");
  }
  return i + 1;
}

size_t ScriptLint::TitleMenu(size_t i, const Command& c, const ScanResult&) {
  std::string word(CommandWord(c));
  // The word "picture" within the kind is what makes CheckFile look into the file's content too.
  for (const char* p : kTitlePictures) CheckFile(i, word, "title picture", p, "the program closes there");
  for (const char* folder : kScenarioFolders) {
    // Drops the folder's last character, its separator, so a folder "ab/" would give "ab.plt". An
    // entry of the table must not be empty, or the length would wrap around.
    std::string script = std::string(folder, std::strlen(folder) - 1) + ".plt";
    const Script* target = game_.ScriptFor(script);
    if (!target) {
      CheckFile(i, word, "scenario script", script, "choosing that scenario closes the program");
      // Without the script there are no labels to look for, so its two jumps are left out.
      continue;
    }
    char tag[kLabelNameSize];
    TagOf(kStartLabel, tag);
    Jump(i, *target, tag, word + "'s scenario", "the scenario runs from its first line", true);
    TagOf(kBonusLabel, tag);
    Jump(i, *target, tag, word + "'s bonus part", "the bonus part runs from the script's first line", true);
  }
  // The menu can lead into different scenarios, so what was known of mode and scenario no longer
  // holds for the lines below.
  where_ = Where{};
  return i + 1;
}

size_t ScriptLint::NameInput(size_t i, const Command& c, const ScanResult&) {
  for (const char* p : {kGridPicture, kBarPicture})
    CheckFile(i, CommandWord(c), "picture", p, "the program closes there");
  // Only the mode changes; the scenario known so far is kept for the picture checks that follow.
  where_.mode = Mode::kPlay;  // the end button leaves in mode 5
  return i + 1;
}

size_t ScriptLint::StaffFile(size_t i, const Command& c, const ScanResult&) {
  // The file's name is fixed, so both commands that share this check look for the same file
  // whatever their lines say.
  CheckFile(i, CommandWord(c), "staff file", kStaffFile, "starting the staff roll closes the program");
  return i + 1;
}

size_t ScriptLint::SavedGame(size_t i, const Command&, const ScanResult&) {
  // A loaded game may stand in another scenario or mode, so the lines below start from the default
  // again.
  where_ = Where{};
  return i + 1;
}

}  // namespace quillo::lint
