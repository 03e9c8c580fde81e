// Every field of every record reaches the state dump, or is named in the
// list of fields the dump leaves out on purpose.
//
// Each record's members are listed below by a structured binding, so a
// record that gains or loses a member stops this file from compiling until
// its list is brought up to date. The test then changes each listed field
// in turn, alone, and expects the dump to change.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "shell/state_dump.h"
#include "support/harness.h"

namespace quillo {
namespace {

using test::Harness;

// "a, b, c" as {"a", "b", "c"}.
std::vector<std::string> SplitNames(std::string_view list) {
  // "core, flag" is cut at the comma into "core" and " flag", and the blank is then trimmed. An
  // empty list gives no names.
  std::vector<std::string> names;
  while (!list.empty()) {
    // Without a further comma this is npos, and substr then takes all that is left.
    size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    names.emplace_back(name);
    // The last name ends the loop here. Going on would add 1 to npos, which wraps to 0, so nothing
    // would be removed and the same name would be added forever.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

// The members of a record, in declaration order: their names, and
// references to them.
#define RECORD_FIELDS(Type, ...)                                       \
  [[maybe_unused]] auto Fields(Type& record) {                         \
    auto& [__VA_ARGS__] = record;                                      \
    return std::pair(SplitNames(#__VA_ARGS__), std::tie(__VA_ARGS__)); \
  }

// The bindings go by position, not by name. Two members swapped in a list still compile, but are
// then reported under each other's names, so keep declaration order. A new record type needs its
// own line here: without one, Visit takes it for a plain value and a change to its first byte
// stands for all its members.
RECORD_FIELDS(Engine, platform, core, settings, flag, script, control, shell, graphics, window, text, history, choice,
              cursor, autoAdvance, nameInput, staff, anim, sound, save, reading, rollback, voicing)
// core
RECORD_FIELDS(CoreState, EngineMode, SavedMode, ScenarioNo, ClickWaiting, CtrlSkip, AutoDelay, RefreshOnly, DebugMode,
              DebugLog, AutoAdvance, MessageBoxes, MenuBar)
RECORD_FIELDS(MenuBarState, grayed, checked)
RECORD_FIELDS(Settings, BaseDir, VoiceDir, MusicOn, MsgWait, SoundOn, ScreenWidth, ScreenHeight, player)
RECORD_FIELDS(PlayerSettings, music_volume, voice_volume, effects_volume, window_scale, fullscreen, history_pages,
              auto_speed, auto_advance, font, ask_on_close, text_speed, menu_bar_hides, skip_unread, arrow_focus,
              whole_scale, high_contrast, large_history, self_voicing, read_voiced_pages, sharp_text)
RECORD_FIELDS(FlagState, flags, flags2, FlagBase, EndFlags, LookFlags, ReplayFlg, CheckMode, RandSeed)
// reader
RECORD_FIELDS(ScriptState, file, LineBuf, CurrentScript, RequestedScript, tagtbl, tagcount, menutbl, MenuHover,
              StepPeriod, ActiveTimer, LoadingFlag, ResumeOffset, LineStart, commands)
RECORD_FIELDS(ScriptFile, open, data, pos)
RECORD_FIELDS(MenuEntry, left, top, right, bottom, textX, textY, text, tag)
// script
RECORD_FIELDS(ControlState, LoopMarkSet, LoopMark, PushedScript)
// shell
RECORD_FIELDS(ShellState, EventBusy, CursorStep, KeyTrail, PopupTable, settingChanges, warp, settingsText,
              settingsNotKeptSaid)
RECORD_FIELDS(PopupEntry, count, texts, checks)
// graphics
RECORD_FIELDS(GraphicsState, hbmp, hbmpBak, hGPal, palette, hbmpParts01, hbmpParts02, GameFont, slots, PictureChanged,
              DrawSw, DrawSpeed, Calibrated, grid, reveal)
RECORD_FIELDS(SlotRecord, name, placed, paletteMode, destX, destY, srcX, srcY, width, height)
// message
RECORD_FIELDS(MessageWindowState, WindowName, Custum, CustumPending, PageOrigin, FrameOrigin, PageTextOrigin,
              RedrawTextOrigin, Columns, Rows, CharGap, LineGap, FrameMode, TextShadowColor)
RECORD_FIELDS(Point16, x, y)
RECORD_FIELDS(TextState, TextFlg, WindowShown, TextColor, CharSize, PageFont, HeroName, PageLines, PageLineCount,
              reveal)
RECORD_FIELDS(HistoryState, pages, voicesSeen, standing, kept)
// screens
RECORD_FIELDS(ChoiceState, MenuCount, MenuLit, MeshMenuActive, MeshNoCount, ReplayLimit, HighlightColor,
              HighlightShadow, NormalColor, NormalShadow, meshX, meshY)
RECORD_FIELDS(CursorState, CursorShown, CursorKind, pointerX, pointerY, drawnX, drawnY, pointerFrame, MouseTimer,
              ClickKind, ClickFrame, ClickTimer, icons)
RECORD_FIELDS(AutoAdvanceState, timer, readyAt)
RECORD_FIELDS(NameInputState, enteredCount, previousCount, cells)
RECORD_FIELDS(NameCell, block, column, row)
RECORD_FIELDS(StaffRollState, SCROLLTIMER, names, lastName, nextName, lines, lineCount, tickCounter, roll)
RECORD_FIELDS(StaffLine, text, x, y)
// anim
RECORD_FIELDS(AnimState, LA, AnimSlot, LA_Timer, LoopActive, Kutipaku, KutiSlot, KutipakuTimer, OshaberiTimer,
              LipSyncOn, Mepati, MepatiTop, BlinkEye, ResumeRecords, Loop)
RECORD_FIELDS(LARecord, sheetName, posX, posY, gridCols, gridRows, sx, sy, cellWidth, cellHeight, drawMode, frameCount,
              curFrame)
RECORD_FIELDS(KutipakuRecord, mouthX, mouthY, mouthCellX, mouthCellY, mouthW, mouthH, mouthFrame)
RECORD_FIELDS(MepatiRecord, Timer, blinkX, blinkY, blinkCellX, blinkCellY, blinkW, blinkH, blinkStep, blinkRunning,
              blinkSlot, blinkType, maskX, maskY)
// sound
RECORD_FIELDS(SoundState, MusicName, MusicOpen, LastVoiceSize, LastVoice, VoiceCount, NotifyToSkip)
// save
RECORD_FIELDS(SaveState, SlotMissing, LastMissingSlot)
// reading
RECORD_FIELDS(ReadingState, before, added, unwritten, notKeptSaid, skipping, held, boxesSeen)
// rollback
RECORD_FIELDS(RollbackState, ring, position, snapshots)

#undef RECORD_FIELDS

// The fields the dump leaves out on purpose, and why.
struct LeftOut {
  // The path from the engine down, joined by dots, as Visit builds it. It is compared whole, and
  // an entry that names a record leaves out everything below it. Elements of an array go by the
  // array's name, without an index.
  const char* field;
  // For the reader only; the test compares just the field.
  const char* why;
};
// A field listed here is never changed, so the test does not notice if the dump starts to show it.
// An entry that no longer matches a field does fail the test.
constexpr LeftOut kLeftOut[] = {
    {"platform", "the backend, not a record"},
    {"core.DebugLog", "a file handle"},
    {"voicing", "what self-voicing said last, which only the speech service hears"},
    {"core.MessageBoxes", "a count of message boxes shown, which skipping compares"},
    {"settings.ScreenWidth", "fixed at 640"},
    {"settings.ScreenHeight", "fixed at 480"},
    {"settings.player.auto_advance", "dumped as AutoAdvance, from the engine's own switch"},
    {"settings.player.font", "a file path of this machine"},
    {"flag.CheckMode", "never set by a script this engine plays"},
    {"flag.RandSeed", "the random generator's state"},
    {"script.file.data", "the open script's bytes"},
    {"script.LineBuf", "the line being read"},
    {"script.tagtbl", "the label table: LabelCount gives its size"},
    {"script.LineStart", "a position within the line being read"},
    {"script.commands", "the program's command table"},
    {"shell.settingChanges", "the command line's settings, applied at start-up"},
    {"shell.warp", "the command line's place to start, applied at start-up"},
    {"shell.settingsText", "the settings file's text"},
    {"shell.settingsNotKeptSaid", "whether a message was shown once"},
    {"graphics.hbmp", "pictures"},
    {"graphics.hbmpBak", "pictures"},
    {"graphics.palette", "a picture's colours"},
    {"graphics.hbmpParts01", "pictures"},
    {"graphics.hbmpParts02", "pictures"},
    {"graphics.GameFont", "a font handle"},
    {"graphics.reveal", "a line reveal's progress"},
    {"window.Custum", "kept for a save, shown by the origins"},
    {"window.Columns", "the layout MesWindowCustum gave"},
    {"window.Rows", "the layout MesWindowCustum gave"},
    {"window.CharGap", "the layout MesWindowCustum gave"},
    {"window.LineGap", "the layout MesWindowCustum gave"},
    {"text.reveal", "the characters the text speed has still to show"},
    {"history.voicesSeen", "a voice count"},
    {"history.standing", "a page still in the window"},
    {"history.kept", "a count of pages kept since the start"},
    {"cursor.icons", "pictures"},
    {"autoAdvance.timer", "auto-advance's wait, shown by AutoAdvance"},
    {"autoAdvance.readyAt", "a tick count"},
    {"nameInput.previousCount", "kept only while a click is handled"},
    {"staff.roll", "a picture"},
    {"sound.LastVoiceSize", "a file size"},
    {"sound.LastVoice", "a file name given to the wave service"},
    {"sound.VoiceCount", "a count of voices played"},
    {"reading.notKeptSaid", "whether a message was shown once"},
    {"reading.boxesSeen", "a count of message boxes shown"},
    {"sound.NotifyToSkip", "a notification still to come, for a moment"},
    {"rollback.ring", "the snapshots: RollbackSnapshots gives their number"},
};

// True for the types that have a Fields overload above. This is how Visit tells a record to
// descend into from a value to change.
template <typename T>
concept Record = requires(T& t) {
  Fields(t);
};

// Walks the engine's records depth first and changes one value at a time. Each change is undone
// before the next, so every comparison with the first dump is about a single field.
struct Probe {
  // A reference, because the values changed must belong to the very engine that Look dumps.
  Harness& h;
  std::string before;
  // Fields whose change left the dump as it was, and fields of a type that Change cannot handle.
  std::vector<std::string> unseen;
  // The entries of kLeftOut met on the walk; the test looks for those that are missing.
  std::set<std::string> left_out_used;

  template <typename T>
  void Visit(T& value, const std::string& name) {
    // This comes before the type is looked at, so that a listed record is skipped whole and a
    // listed value may be of a type that Change has no way to alter.
    for (const LeftOut& l : kLeftOut) {
      if (name == l.field) {
        left_out_used.insert(name);
        return;
      }
    }
    // The choice is made at compile time, since Fields(value) would not compile for a type without
    // an overload.
    if constexpr (Record<T>) {
      auto fields = Fields(value);
      const std::vector<std::string>& names = fields.first;
      size_t i = 0;
      // The fold over the comma operator runs from left to right, so i++ keeps each name in step
      // with its field.
      std::apply([&](auto&... field) { (Visit(field, Join(name, names[i++])), ...); }, fields.second);
    } else if constexpr (std::is_array_v<T> && Record<std::remove_all_extents_t<T>>) {
      // For an array of arrays this recurses until it reaches a single record.
      Visit(value[0], name);  // the first of the array stands for them all
    } else {
      // Arrays of plain values come here too, and are changed as one value.
      Change(value, name);
    }
  }

  static std::string Join(const std::string& outer, const std::string& inner) {
    // The engine itself has an empty name, so its members are "core" and not ".core"; further
    // down, "settings.player" and "font" give "settings.player.font".
    return outer.empty() ? inner : outer + "." + inner;
  }

  template <typename T>
  void Change(T& value, const std::string& name) {
    if constexpr (std::is_same_v<T, bool>) {
      // Negated rather than altered through its bytes, so that it only ever holds true or false.
      value = !value;
      Look(name);
      value = !value;
    } else if constexpr (std::is_trivially_copyable_v<T>) {
      // Such a type may be altered through its bytes. Flipping the lowest bit of the first byte
      // turns an int of 200 into 201 on a little-endian machine, and flipping it again restores it
      // exactly. In an array only the first element changes.
      unsigned char* first = reinterpret_cast<unsigned char*>(&value);
      *first ^= 1;
      Look(name);
      *first ^= 1;
    } else if constexpr (requires { value.resize(value.size() + 1); }) {
      // Strings and vectors grow by one element, so the dump has to show their length or their
      // contents. The copy puts the old value back.
      T kept = value;
      value.resize(value.size() + 1);
      Look(name);
      value = kept;
    } else {
      // Reported as a failure and not passed over. A member of a type without resize, such as a
      // std::set, needs a branch here or an entry in kLeftOut.
      unseen.push_back(name + " (a value this test cannot change)");
    }
  }

  void Look(const std::string& name) {
    // The whole dump is compared, so it does not matter where or under which name the field
    // appears in it.
    if (DumpState(h.e) == before) unseen.push_back(name);
  }
};

// An engine whose lists all have entries in use, so that a change to the
// first entry of each shows.
void FillLists(Engine& e) {
  // The counts say how many entries are in use. They must be set before the first dump is taken,
  // or Look would see their effect in every comparison.
  e.text.PageLineCount = kPageLineCapacity;
  e.staff.lastName = 2;
  e.staff.lineCount = 3;
  e.shell.PopupTable[0].count = kPopupTexts;
  e.script.file.open = true;
  e.script.file.data.assign(16, 'a');
}

TEST(StateDump, EveryRecordFieldIsDumpedOrLeftOutOnPurpose) {
  Harness h;
  FillLists(h.e);
  Probe probe{h, DumpState(h.e), {}, {}};
  // The empty name marks the engine as the root of all paths.
  probe.Visit(h.e, "");
  std::string unseen;
  // All the names are gathered first, so that one run reports every field that is missing.
  for (const std::string& name : probe.unseen) unseen += " " + name;
  EXPECT_TRUE(probe.unseen.empty()) << "fields that reach neither the dump nor the list left out:" << unseen;
  // The check the other way round: a renamed or removed field leaves an entry that was never met.
  // So does an entry for a member of a record that is itself left out, since the walk never gets
  // that far.
  for (const LeftOut& l : kLeftOut) {
    EXPECT_TRUE(probe.left_out_used.count(l.field) != 0) << l.field << " names no field";
  }
  // A value that was not restored would have blurred the comparisons after it, and so would a dump
  // that varies by itself.
  EXPECT_EQ(DumpState(h.e), probe.before) << "every field was put back";
}

}  // namespace
}  // namespace quillo
