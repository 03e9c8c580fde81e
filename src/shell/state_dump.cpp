#include "shell/state_dump.h"

#include "core/bytes.h"
#include "platform/codec.h"
#include "platform/json.h"
#include "reader/script_file.h"

namespace quillo {
namespace {

template <typename T>
void IntArray(JsonWriter& w, std::string_view key, const T* values, int n) {
  w.Key(key).BeginArray();
  for (int i = 0; i < n; ++i) w.Int(values[i]);
  w.EndArray();
}

template <size_t N>
void Field(JsonWriter& w, std::string_view key, const char (&field)[N]) {
  w.Key(key).String(SjisToUtf8(FieldText(field)));
}

void ShellRecords(const Engine& e, JsonWriter& w) {
  const ShellState& s = e.shell;
  const CoreState& c = e.core;
  const Settings& set = e.settings;
  w.Key("EngineMode").Int(c.EngineMode);
  w.Key("SavedMode").Int(c.SavedMode);
  w.Key("EventBusy").Int(s.EventBusy);
  w.Key("CtrlSkip").Int(c.CtrlSkip);
  w.Key("DebugMode").Int(c.DebugMode);
  w.Key("CursorStep").Int(s.CursorStep);
  Field(w, "KeyTrail", s.KeyTrail);
  w.Key("MsgWait").Int(set.MsgWait);
  w.Key("MusicOn").Int(set.MusicOn);
  w.Key("SoundOn").Int(set.SoundOn);
  Field(w, "BaseDir", set.BaseDir);
  Field(w, "VoiceDir", set.VoiceDir);
}

void ScriptRecords(const Engine& e, JsonWriter& w) {
  const ScriptState& s = e.script;
  Field(w, "CurrentScript", s.CurrentScript);
  Field(w, "RequestedScript", s.RequestedScript);
  w.Key("ScriptOffset").Int(s.file.open ? ScriptTell(e) : -1);
  w.Key("StepPeriod").Int(s.StepPeriod);
  w.Key("ActiveTimer").Int(s.ActiveTimer);
  w.Key("LoadingFlag").Int(s.LoadingFlag);
  w.Key("ResumeOffset").Int(s.ResumeOffset);
  w.Key("MenuHover").Int(s.MenuHover);
  w.Key("LabelCount").Int(s.tagcount);

  const FlagState& f = e.flag;
  IntArray(w, "flags", f.flags, kFlagCount);
  IntArray(w, "flags2", f.flags2, kFlagCount);
  w.Key("FlagBase").Int(f.FlagBase);
  IntArray(w, "EndFlags", f.EndFlags, kScenarioCount);
  w.Key("LookFlags").BeginArray();
  for (const auto& scenario : f.LookFlags) {
    w.BeginArray();
    for (uint16_t v : scenario) w.Int(v);
    w.EndArray();
  }
  w.EndArray();
  w.Key("ReplayFlg").Int(f.ReplayFlg);

  const ControlState& c = e.control;
  w.Key("ScenarioNo").Int(e.core.ScenarioNo);
  w.Key("ClickWaiting").Int(e.core.ClickWaiting);
  Field(w, "PushedScript", c.PushedScript);
  w.Key("LoopMarkSet").Int(c.LoopMarkSet);
  w.Key("LoopMark").Int(c.LoopMark);
  w.Key("DrawSw").Int(e.graphics.DrawSw);
}

void GraphicsRecords(const Engine& e, JsonWriter& w) {
  const GraphicsState& g = e.graphics;
  w.Key("SlotRecords").BeginArray();
  for (const SlotRecord& r : g.slots) {
    w.BeginObject();
    Field(w, "name", r.name);
    w.Key("placed").Int(r.placed).Key("paletteMode").Int(r.paletteMode);
    w.Key("destX").Int(r.destX).Key("destY").Int(r.destY).Key("srcX").Int(r.srcX).Key("srcY").Int(r.srcY);
    w.Key("width").Int(r.width).Key("height").Int(r.height);
    w.EndObject();
  }
  w.EndArray();
  w.Key("DrawSpeed").Int(g.DrawSpeed);
  w.Key("Calibrated").Int(g.Calibrated);
  w.Key("Grid").String(g.grid == Grid::Fine ? "fine" : g.grid == Grid::Medium ? "medium" : "coarse");
  w.Key("PictureChanged").Int(g.PictureChanged);
  w.Key("RefreshOnly").Int(e.core.RefreshOnly);
  w.Key("hGPal").Bool(g.hGPal);
}

void SoundRecords(const Engine& e, JsonWriter& w) {
  Field(w, "MusicName", e.sound.MusicName);
  w.Key("MusicOpen").Int(e.sound.MusicOpen);
}

void TextRecords(const Engine& e, JsonWriter& w) {
  const TextState& t = e.text;
  w.Key("TextFlg").Int(t.TextFlg);
  w.Key("AutoDelay").Int(e.core.AutoDelay);
  w.Key("WindowShown").Int(t.WindowShown);
  w.Key("TextColor").Int(t.TextColor);
  w.Key("CharSize").Int(t.CharSize);
  Field(w, "HeroName", t.HeroName);
  w.Key("PageLines").BeginArray();
  for (int i = 0; i < t.PageLineCount && i < kPageLineCapacity; ++i) w.String(SjisToUtf8(FieldText(t.PageLines[i])));
  w.EndArray();
  const MessageWindowState& m = e.window;
  w.Key("FrameMode").Int(m.FrameMode);
  w.Key("TextShadowColor").Int(m.TextShadowColor);
  w.Key("CustumPending").Int(m.CustumPending);
  Field(w, "WindowName", m.WindowName);
  auto point = [&w](std::string_view key, const Point16& p) { w.Key(key).BeginArray().Int(p.x).Int(p.y).EndArray(); };
  point("PageOrigin", m.PageOrigin);
  point("FrameOrigin", m.FrameOrigin);
  point("PageTextOrigin", m.PageTextOrigin);
  point("RedrawTextOrigin", m.RedrawTextOrigin);
}

// ---- the choice menus and the pointer

void ChoiceRecords(const Engine& e, JsonWriter& w) {
  const ChoiceState& c = e.choice;
  w.Key("MenuCount").Int(c.MenuCount);
  w.Key("MenuLit").Int(c.MenuLit);
  w.Key("MeshMenuActive").Int(c.MeshMenuActive);
  w.Key("MeshNoCount").Int(c.MeshNoCount);
  w.Key("ReplayLimit").Int(c.ReplayLimit);
  w.Key("HighlightColor").Int(c.HighlightColor).Key("HighlightShadow").Int(c.HighlightShadow);
  w.Key("NormalColor").Int(c.NormalColor).Key("NormalShadow").Int(c.NormalShadow);
  w.Key("MeshOrigin").BeginArray().Int(c.meshX).Int(c.meshY).EndArray();
  w.Key("menutbl").BeginArray();
  for (const MenuEntry& m : e.script.menutbl) {
    w.BeginObject();
    w.Key("box").BeginArray().Int(m.left).Int(m.top).Int(m.right).Int(m.bottom).EndArray();
    w.Key("textPos").BeginArray().Int(m.textX).Int(m.textY).EndArray();
    Field(w, "text", m.text);
    Field(w, "tag", m.tag);
    w.EndObject();
  }
  w.EndArray();

  const CursorState& p = e.cursor;
  w.Key("CursorShown").Int(p.CursorShown);
  w.Key("CursorKind").Int(p.CursorKind);
  w.Key("PointerPos").BeginArray().Int(p.pointerX).Int(p.pointerY).EndArray();
  w.Key("PointerDrawnPos").BeginArray().Int(p.drawnX).Int(p.drawnY).EndArray();
  w.Key("PointerFrame").Int(p.pointerFrame);
  w.Key("MouseTimer").Int(p.MouseTimer);
  w.Key("ClickKind").Int(p.ClickKind);
  w.Key("ClickFrame").Int(p.ClickFrame);
  w.Key("ClickTimer").Int(p.ClickTimer);
}

// ---- the animations

// A record as the save file holds it: two lower-case hex digits a byte.
template <typename T>
std::string HexBytes(const T& record) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  std::string out;
  out.reserve(2 * sizeof(T));
  for (size_t i = 0; i < sizeof(T); ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

void AnimRecords(const Engine& e, JsonWriter& w) {
  const AnimState& a = e.anim;
  const LARecord& la = a.LA;
  w.Key("LA").BeginObject();
  Field(w, "sheetName", la.sheetName);
  w.Key("posX").Int(la.posX).Key("posY").Int(la.posY);
  w.Key("gridCols").Int(la.gridCols).Key("gridRows").Int(la.gridRows);
  IntArray(w, "sx", la.sx, kMaxCells);
  IntArray(w, "sy", la.sy, kMaxCells);
  w.Key("cellWidth").Int(la.cellWidth).Key("cellHeight").Int(la.cellHeight);
  w.Key("drawMode").Int(la.drawMode).Key("frameCount").Int(la.frameCount).Key("curFrame").Int(la.curFrame);
  w.EndObject();
  w.Key("AnimSlot").Int(a.AnimSlot);
  w.Key("LoopActive").Int(a.LoopActive);
  w.Key("LA_Timer").Int(a.LA_Timer);

  const KutipakuRecord& k = a.Kutipaku;
  w.Key("Kutipaku").BeginObject();
  w.Key("mouthX").Int(k.mouthX).Key("mouthY").Int(k.mouthY);
  IntArray(w, "mouthCellX", k.mouthCellX, 3);
  IntArray(w, "mouthCellY", k.mouthCellY, 3);
  w.Key("mouthW").Int(k.mouthW).Key("mouthH").Int(k.mouthH).Key("mouthFrame").Int(k.mouthFrame);
  w.EndObject();
  w.Key("LipSyncOn").Int(a.LipSyncOn);
  w.Key("KutiSlot").Int(a.KutiSlot);
  w.Key("KutipakuTimer").Int(a.KutipakuTimer);
  w.Key("OshaberiTimer").Int(a.OshaberiTimer);

  w.Key("Mepati").BeginArray();
  for (const MepatiRecord& m : a.Mepati) {
    w.BeginObject();
    w.Key("Timer").Int(m.Timer);
    w.Key("blinkX").Int(m.blinkX).Key("blinkY").Int(m.blinkY);
    IntArray(w, "blinkCellX", m.blinkCellX, 3);
    IntArray(w, "blinkCellY", m.blinkCellY, 3);
    w.Key("blinkW").Int(m.blinkW).Key("blinkH").Int(m.blinkH);
    w.Key("blinkStep").Int(m.blinkStep).Key("blinkRunning").Int(m.blinkRunning);
    w.Key("blinkSlot").Int(m.blinkSlot).Key("blinkType").Int(m.blinkType);
    w.Key("maskX").Int(m.maskX).Key("maskY").Int(m.maskY);
    w.EndObject();
  }
  w.EndArray();
  w.Key("MepatiTop").Int(a.MepatiTop);
  w.Key("BlinkEye").Int(a.BlinkEye);

  w.Key("ResumeRecords").String(HexBytes(a.ResumeRecords));
  w.Key("LoopRecord").String(HexBytes(a.Loop));
}

// ---- the title menu, the save slots and the menus

void SaveRecords(const Engine& e, JsonWriter& w) {
  IntArray(w, "SlotMissing", e.save.SlotMissing, kSaveSlots);
  w.Key("LastMissingSlot").Int(e.save.LastMissingSlot);
  w.Key("PopupTable").BeginArray();
  for (const PopupEntry& entry : e.shell.PopupTable) {
    w.BeginObject().Key("count").Int(entry.count).Key("texts").BeginArray();
    for (const auto& text : entry.texts) {
      if (text[0] != '\0') w.String(SjisToUtf8(FieldText(text)));
    }
    w.EndArray();
    IntArray(w, "checks", entry.checks, entry.count < kPopupTexts ? entry.count : kPopupTexts);
    w.EndObject();
  }
  w.EndArray();
  const MenuBarState& bar = e.core.MenuBar;
  auto ids = [&](std::string_view key, bool want_checked) {
    w.Key(key).BeginArray();
    for (int i = 0; i < kMenuBarIds; ++i) {
      uint32_t id = kFirstMenuBarId + static_cast<uint32_t>(i);
      if (id == 40015) continue;  // no item has this id
      if (want_checked ? bar.checked[i] != 0 : bar.grayed[i] == 0) w.Int(id);
    }
    w.EndArray();
  };
  ids("MenuBarEnabled", false);
  ids("MenuBarChecked", true);
}

// ---- the name input and the staff roll

void NameAndStaffRecords(const Engine& e, JsonWriter& w) {
  const NameInputState& n = e.nameInput;
  w.Key("NameCount").Int(n.enteredCount);
  w.Key("NameCells").BeginArray();
  for (const NameCell& c : n.cells) w.BeginArray().Int(c.block).Int(c.column).Int(c.row).EndArray();
  w.EndArray();

  const StaffRollState& s = e.staff;
  w.Key("StaffNames").BeginArray();
  for (int i = 0; i <= s.lastName && i < kStaffNameCapacity; ++i) w.String(SjisToUtf8(FieldText(s.names[i])));
  w.EndArray();
  w.Key("StaffNext").Int(s.nextName);
  w.Key("StaffLineCount").Int(s.lineCount);
  w.Key("StaffTick").Int(s.tickCounter);
  w.Key("StaffLines").BeginArray();
  for (int i = 0; i < s.lineCount && i < kStaffLineCapacity; ++i) {
    const StaffLine& l = s.lines[i];
    w.BeginArray().String(SjisToUtf8(FieldText(l.text))).Int(l.x).Int(l.y).EndArray();
  }
  w.EndArray();
  w.Key("StaffRolling").Int(s.SCROLLTIMER != 0 ? 1 : 0);
}

}  // namespace

std::string DumpState(const Engine& e) {
  JsonWriter w;
  w.BeginObject();
  ShellRecords(e, w);
  ScriptRecords(e, w);
  GraphicsRecords(e, w);
  SoundRecords(e, w);
  TextRecords(e, w);
  ChoiceRecords(e, w);
  AnimRecords(e, w);
  SaveRecords(e, w);
  NameAndStaffRecords(e, w);
  w.EndObject();
  return w.take();
}

}  // namespace quillo
