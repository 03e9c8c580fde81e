/*
 * Renders the engine's current state as one JSON text. DumpState creates a single object and
 * passes it, with the engine held const, through one function per subsystem; these add their keys
 * side by side at the top level, nesting only for tables and grouped records. Small helpers turn
 * fixed arrays, Shift-JIS text fields, coordinate pairs and raw records into JSON values. Since
 * the groups share one key space, a key used by two of them would silently keep just the later
 * value, so a new key has to differ from those of the other groups too.
 */
#include "shell/state_dump.h"

#include <nlohmann/json.hpp>

#include "core/bytes.h"
#include "platform/codec.h"
#include "platform/json_text.h"
#include "reader/script_file.h"

namespace quillo {
namespace {

// Copies the first n elements in order, so a position in the JSON array is the index in the
// engine's array. There is no bound check here: n must not exceed what `values` holds. An n of 0
// gives [] and not null, because the value starts out as an array.
template <typename T>
Json IntArray(const T* values, int n) {
  Json a = Json::array();
  for (int i = 0; i < n; ++i) a.push_back(values[i]);
  return a;
}

// Taking the field as an array reference keeps its size N in the type, so FieldText receives the
// whole field and not a bare pointer. The bytes are Shift-JIS while JSON text is Unicode, hence
// the conversion; a text field stored without it would put foreign bytes into the output.
template <size_t N>
std::string Field(const char (&field)[N]) {
  return SjisToUtf8(FieldText(field));
}

// Takes 64-bit values so that coordinates of narrower integer types fit unchanged.
Json Pair(int64_t a, int64_t b) { return Json::array({a, b}); }

// ---- one group a folder, each of the records that folder alone writes

// core: the mode, the settings, the flags, the menu bar.
void CoreRecords(const Engine& e, Json& j) {
  const CoreState& c = e.core;
  j["EngineMode"] = c.EngineMode;
  j["SavedMode"] = c.SavedMode;
  j["CtrlSkip"] = c.CtrlSkip;
  j["DebugMode"] = c.DebugMode;
  j["ScenarioNo"] = c.ScenarioNo;
  j["ClickWaiting"] = c.ClickWaiting;
  j["RefreshOnly"] = c.RefreshOnly;
  j["AutoDelay"] = c.AutoDelay;
  j["AutoAdvance"] = c.AutoAdvance;
  const MenuBarState& bar = c.MenuBar;
  // Lists menu ids, not array positions: entry i stands for kFirstMenuBarId + i. The state stores
  // `grayed`, so the enabled list is its inverse, while the checked list reads `checked` directly.
  // An item with both marks at 0 is thus in MenuBarEnabled alone, and one with both set is in
  // MenuBarChecked alone.
  auto ids = [&](bool want_checked) {
    Json list = Json::array();
    for (int i = 0; i < kMenuBarIds; ++i) {
      uint32_t id = kFirstMenuBarId + static_cast<uint32_t>(i);
      // The arrays still have an entry for this id, and with `grayed` at 0 it would be listed as
      // enabled. Skipping before the test keeps it out of both lists.
      if (id == 40015) continue;  // no item has this id
      if (want_checked ? bar.checked[i] != 0 : bar.grayed[i] == 0) list.push_back(id);
    }
    return list;
  };
  j["MenuBarEnabled"] = ids(false);
  j["MenuBarChecked"] = ids(true);

  const Settings& set = e.settings;
  j["MsgWait"] = set.MsgWait;
  j["MusicOn"] = set.MusicOn;
  j["SoundOn"] = set.SoundOn;
  j["BaseDir"] = Field(set.BaseDir);
  j["VoiceDir"] = Field(set.VoiceDir);
  const PlayerSettings& p = set.player;
  // These keys follow the field names with one exception: `auto_speed` is written as
  // auto_advance_speed.
  j["PlayerSettings"] = Json::object({{"music_volume", p.music_volume},
                                      {"voice_volume", p.voice_volume},
                                      {"effects_volume", p.effects_volume},
                                      {"window_scale", p.window_scale},
                                      {"fullscreen", p.fullscreen},
                                      {"history_pages", p.history_pages},
                                      {"auto_advance_speed", p.auto_speed},
                                      {"skip_unread", p.skip_unread},
                                      {"ask_on_close", p.ask_on_close},
                                      {"text_speed", p.text_speed},
                                      {"menu_bar_hides", p.menu_bar_hides},
                                      {"arrow_focus", p.arrow_focus},
                                      {"whole_scale", p.whole_scale},
                                      {"high_contrast", p.high_contrast},
                                      {"large_history", p.large_history},
                                      {"self_voicing", p.self_voicing},
                                      {"read_voiced_pages", p.read_voiced_pages},
                                      {"sharp_text", p.sharp_text}});

  const FlagState& f = e.flag;
  j["flags"] = IntArray(f.flags, kFlagCount);
  j["flags2"] = IntArray(f.flags2, kFlagCount);
  j["FlagBase"] = f.FlagBase;
  j["EndFlags"] = IntArray(f.EndFlags, kScenarioCount);
  // One inner array per scenario, each kFlagCount long, so LookFlags[s][f] in the JSON is the same
  // element as in the engine.
  Json look = Json::array();
  for (const auto& scenario : f.LookFlags) look.push_back(IntArray(scenario, kFlagCount));
  j["LookFlags"] = std::move(look);
  j["ReplayFlg"] = f.ReplayFlg;
}

// reader: the open script, its labels, the jump table, the stepping.
void ReaderRecords(const Engine& e, Json& j) {
  const ScriptState& s = e.script;
  j["CurrentScript"] = Field(s.CurrentScript);
  j["RequestedScript"] = Field(s.RequestedScript);
  // The position is asked for only while a script is open. Otherwise -1 is written, which can't be
  // mistaken for offset 0, the start of a file.
  j["ScriptOffset"] = s.file.open ? ScriptTell(e) : -1;
  j["StepPeriod"] = s.StepPeriod;
  j["ActiveTimer"] = s.ActiveTimer;
  j["LoadingFlag"] = s.LoadingFlag;
  j["ResumeOffset"] = s.ResumeOffset;
  j["MenuHover"] = s.MenuHover;
  j["LabelCount"] = s.tagcount;
  Json table = Json::array();
  // No count is consulted: the whole table is written, so an entry's position is its index even
  // where the entry's texts are empty. The box is given as left, top, right, bottom, not as a
  // width and height.
  for (const MenuEntry& m : s.menutbl) {
    Json entry = Json::object();
    entry["box"] = Json::array({m.left, m.top, m.right, m.bottom});
    entry["textPos"] = Pair(m.textX, m.textY);
    entry["text"] = Field(m.text);
    entry["tag"] = Field(m.tag);
    table.push_back(std::move(entry));
  }
  j["menutbl"] = std::move(table);
}

// script: the control commands' loop mark and return.
void ScriptRecords(const Engine& e, Json& j) {
  const ControlState& c = e.control;
  j["PushedScript"] = Field(c.PushedScript);
  j["LoopMarkSet"] = c.LoopMarkSet;
  j["LoopMark"] = c.LoopMark;
}

// shell: the window procedure's switches and the pop-up menu.
void ShellRecords(const Engine& e, Json& j) {
  const ShellState& s = e.shell;
  // OnTimer holds this at 1 for the length of a tick and losing the focus sets it as well, so a
  // dump taken at either time shows 1.
  j["EventBusy"] = s.EventBusy;
  j["CursorStep"] = s.CursorStep;
  j["KeyTrail"] = Field(s.KeyTrail);
  Json popup = Json::array();
  for (const PopupEntry& entry : s.PopupTable) {
    Json p = Json::object();
    p["count"] = entry.count;
    Json texts = Json::array();
    // Goes over all kPopupTexts rows whatever `count` says and leaves out the empty ones, so a
    // text's position can differ from its row. With rows "A", "" and "B", "B" is element 1 of
    // texts, while its mark is element 2 of checks.
    for (const auto& text : entry.texts) {
      if (text[0] != '\0') texts.push_back(Field(text));
    }
    p["texts"] = std::move(texts);
    // `checks` has kPopupTexts elements, so a larger count is cut to that: a count of 12 writes 10
    // marks, while the "count" key still says 12.
    p["checks"] = IntArray(entry.checks, entry.count < kPopupTexts ? entry.count : kPopupTexts);
    popup.push_back(std::move(p));
  }
  j["PopupTable"] = std::move(popup);
}

// graphics: the slots, the repaint and the dissolve.
void GraphicsRecords(const Engine& e, Json& j) {
  const GraphicsState& g = e.graphics;
  Json slots = Json::array();
  for (const SlotRecord& r : g.slots) {
    Json slot = Json::object();
    slot["name"] = Field(r.name);
    slot["placed"] = r.placed;
    slot["paletteMode"] = r.paletteMode;
    slot["destX"] = r.destX;
    slot["destY"] = r.destY;
    slot["srcX"] = r.srcX;
    slot["srcY"] = r.srcY;
    slot["width"] = r.width;
    slot["height"] = r.height;
    slots.push_back(std::move(slot));
  }
  j["SlotRecords"] = std::move(slots);
  j["DrawSw"] = g.DrawSw;
  j["DrawSpeed"] = g.DrawSpeed;
  j["Calibrated"] = g.Calibrated;
  j["Grid"] = g.grid == Grid::Fine ? "fine" : g.grid == Grid::Medium ? "medium" : "coarse";
  j["PictureChanged"] = g.PictureChanged;
  // Only whether a palette is held is written, not the palette itself.
  j["hGPal"] = static_cast<bool>(g.hGPal);
}

// message: the window, the text on it, the history.
void MessageRecords(const Engine& e, Json& j) {
  const TextState& t = e.text;
  j["TextFlg"] = t.TextFlg;
  j["WindowShown"] = t.WindowShown;
  j["TextColor"] = t.TextColor;
  j["CharSize"] = t.CharSize;
  j["PageFont"] = t.PageFont;
  j["HeroName"] = Field(t.HeroName);
  Json lines = Json::array();
  // Both limits matter: the count ends the list at the lines in use, and the capacity keeps a
  // larger count from reading past the array.
  for (int i = 0; i < t.PageLineCount && i < kPageLineCapacity; ++i) lines.push_back(Field(t.PageLines[i]));
  j["PageLines"] = std::move(lines);
  const MessageWindowState& m = e.window;
  j["FrameMode"] = m.FrameMode;
  j["TextShadowColor"] = m.TextShadowColor;
  j["CustumPending"] = m.CustumPending;
  j["WindowName"] = Field(m.WindowName);
  j["PageOrigin"] = Pair(m.PageOrigin.x, m.PageOrigin.y);
  j["FrameOrigin"] = Pair(m.FrameOrigin.x, m.FrameOrigin.y);
  j["PageTextOrigin"] = Pair(m.PageTextOrigin.x, m.PageTextOrigin.y);
  j["RedrawTextOrigin"] = Pair(m.RedrawTextOrigin.x, m.RedrawTextOrigin.y);
  // Just the number of pages; their text is left out.
  j["HistoryPages"] = e.history.pages.size();
}

// screens: the choice menus, the pointer, the name input, the staff roll.
void ScreensRecords(const Engine& e, Json& j) {
  const ChoiceState& c = e.choice;
  j["MenuCount"] = c.MenuCount;
  j["MenuLit"] = c.MenuLit;
  j["MeshMenuActive"] = c.MeshMenuActive;
  j["MeshNoCount"] = c.MeshNoCount;
  j["ReplayLimit"] = c.ReplayLimit;
  j["HighlightColor"] = c.HighlightColor;
  j["HighlightShadow"] = c.HighlightShadow;
  j["NormalColor"] = c.NormalColor;
  j["NormalShadow"] = c.NormalShadow;
  j["MeshOrigin"] = Pair(c.meshX, c.meshY);

  const CursorState& p = e.cursor;
  j["CursorShown"] = p.CursorShown;
  j["CursorKind"] = p.CursorKind;
  j["PointerPos"] = Pair(p.pointerX, p.pointerY);
  j["PointerDrawnPos"] = Pair(p.drawnX, p.drawnY);
  j["PointerFrame"] = p.pointerFrame;
  j["MouseTimer"] = p.MouseTimer;
  j["ClickKind"] = p.ClickKind;
  j["ClickFrame"] = p.ClickFrame;
  j["ClickTimer"] = p.ClickTimer;

  const NameInputState& n = e.nameInput;
  j["NameCount"] = n.enteredCount;
  Json cells = Json::array();
  for (const NameCell& cell : n.cells) cells.push_back(Json::array({cell.block, cell.column, cell.row}));
  j["NameCells"] = std::move(cells);

  const StaffRollState& s = e.staff;
  Json names = Json::array();
  // `lastName` is an index, not a count, hence the <=: 2 writes names 0, 1 and 2, and -1 writes an
  // empty list. The line loop below uses a true count and so stops with <.
  for (int i = 0; i <= s.lastName && i < kStaffNameCapacity; ++i) names.push_back(Field(s.names[i]));
  j["StaffNames"] = std::move(names);
  j["StaffNext"] = s.nextName;
  j["StaffLineCount"] = s.lineCount;
  j["StaffTick"] = s.tickCounter;
  Json lines = Json::array();
  for (int i = 0; i < s.lineCount && i < kStaffLineCapacity; ++i) {
    const StaffLine& l = s.lines[i];
    lines.push_back(Json::array({Field(l.text), l.x, l.y}));
  }
  j["StaffLines"] = std::move(lines);
  // Reduced to 0 or 1, unlike the other timers here, which are written with the value they hold.
  j["StaffRolling"] = s.SCROLLTIMER != 0 ? 1 : 0;
}

// A record as the save file holds it: two lower-case hex digits a byte.
template <typename T>
std::string HexBytes(const T& record) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Reads the record's memory as it lies, so numbers appear in the machine's byte order and any
  // padding between fields is included. It suits flat records only; a pointer or std::string
  // inside T would come out as its internals. The bytes must be unsigned, or one above 127 would
  // give a negative index below.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  std::string out;
  out.reserve(2 * sizeof(T));
  for (size_t i = 0; i < sizeof(T); ++i) {
    // High half first: 0xa7 gives 10, then 7, so "a7".
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

// anim: the sprite animation, the mouth, the blinks, their saved blocks.
void AnimRecords(const Engine& e, Json& j) {
  const AnimState& a = e.anim;
  const LARecord& la = a.LA;
  Json l = Json::object();
  l["sheetName"] = Field(la.sheetName);
  l["posX"] = la.posX;
  l["posY"] = la.posY;
  l["gridCols"] = la.gridCols;
  l["gridRows"] = la.gridRows;
  // All kMaxCells positions are written, not just those that gridCols, gridRows or frameCount
  // would suggest.
  l["sx"] = IntArray(la.sx, kMaxCells);
  l["sy"] = IntArray(la.sy, kMaxCells);
  l["cellWidth"] = la.cellWidth;
  l["cellHeight"] = la.cellHeight;
  l["drawMode"] = la.drawMode;
  l["frameCount"] = la.frameCount;
  l["curFrame"] = la.curFrame;
  j["LA"] = std::move(l);
  j["AnimSlot"] = a.AnimSlot;
  j["LoopActive"] = a.LoopActive;
  j["LA_Timer"] = a.LA_Timer;

  const KutipakuRecord& k = a.Kutipaku;
  Json mouth = Json::object();
  mouth["mouthX"] = k.mouthX;
  mouth["mouthY"] = k.mouthY;
  mouth["mouthCellX"] = IntArray(k.mouthCellX, 3);
  mouth["mouthCellY"] = IntArray(k.mouthCellY, 3);
  mouth["mouthW"] = k.mouthW;
  mouth["mouthH"] = k.mouthH;
  mouth["mouthFrame"] = k.mouthFrame;
  j["Kutipaku"] = std::move(mouth);
  j["LipSyncOn"] = a.LipSyncOn;
  j["KutiSlot"] = a.KutiSlot;
  j["KutipakuTimer"] = a.KutipakuTimer;
  j["OshaberiTimer"] = a.OshaberiTimer;

  Json blinks = Json::array();
  // The position in the array is the eye number that the timer table's blink ticks pass on: 0 for
  // Mepati[0], 1 for Mepati[1].
  for (const MepatiRecord& m : a.Mepati) {
    Json b = Json::object();
    b["Timer"] = m.Timer;
    b["blinkX"] = m.blinkX;
    b["blinkY"] = m.blinkY;
    b["blinkCellX"] = IntArray(m.blinkCellX, 3);
    b["blinkCellY"] = IntArray(m.blinkCellY, 3);
    b["blinkW"] = m.blinkW;
    b["blinkH"] = m.blinkH;
    b["blinkStep"] = m.blinkStep;
    b["blinkRunning"] = m.blinkRunning;
    b["blinkSlot"] = m.blinkSlot;
    b["blinkType"] = m.blinkType;
    b["maskX"] = m.maskX;
    b["maskY"] = m.maskY;
    blinks.push_back(std::move(b));
  }
  j["Mepati"] = std::move(blinks);
  j["MepatiTop"] = a.MepatiTop;
  j["BlinkEye"] = a.BlinkEye;

  // Written as raw bytes rather than by field, so a change to these structs' layout changes the
  // text here even when no value differs.
  j["ResumeRecords"] = HexBytes(a.ResumeRecords);
  j["LoopRecord"] = HexBytes(a.Loop);
}

// sound: the music.
void SoundRecords(const Engine& e, Json& j) {
  // The two are to be read together: RestoreMusicName leaves a name with MusicOpen at 0, whereas
  // CloseMusic clears both. Paused music keeps MusicOpen at 1 and shows as MusicOn 0 among the
  // core records.
  j["MusicName"] = Field(e.sound.MusicName);
  j["MusicOpen"] = e.sound.MusicOpen;
}

// save: the load's marks of missing slots.
void SaveRecords(const Engine& e, Json& j) {
  j["SlotMissing"] = IntArray(e.save.SlotMissing, kSaveSlots);
  j["LastMissingSlot"] = e.save.LastMissingSlot;
}

// reading: the read marks and skipping.
void ReadingRecords(const Engine& e, Json& j) {
  const ReadingState& r = e.reading;
  // Marks are held in two parts, and the total is their sum: 120 in `before` and 5 in `added` give
  // ReadMarks 125 and ReadMarksNew 5.
  j["ReadMarks"] = r.before.size() + r.added.size();
  j["ReadMarksNew"] = r.added.size();
  j["ReadMarksUnwritten"] = r.unwritten;
  j["Skip"] = r.skipping;
  j["SkipHeld"] = r.held;
}

// rollback: the waits kept for going back, and where the game stands among them.
void RollbackRecords(const Engine& e, Json& j) {
  j["RollbackSnapshots"] = e.rollback.snapshots;
  j["RollbackPosition"] = e.rollback.position;
}

}  // namespace

std::string DumpState(const Engine& e) {
  // Starts as an explicit object, which the group functions then fill by reference.
  Json j = Json::object();
  CoreRecords(e, j);
  ReaderRecords(e, j);
  ScriptRecords(e, j);
  ShellRecords(e, j);
  GraphicsRecords(e, j);
  MessageRecords(e, j);
  ScreensRecords(e, j);
  AnimRecords(e, j);
  SoundRecords(e, j);
  SaveRecords(e, j);
  ReadingRecords(e, j);
  RollbackRecords(e, j);
  return JsonText(j);
}

}  // namespace quillo
