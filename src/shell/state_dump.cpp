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

void ChoiceRecords(const Engine&, JsonWriter&) {}

// ---- the animations

void AnimRecords(const Engine&, JsonWriter&) {}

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

void NameAndStaffRecords(const Engine&, JsonWriter&) {}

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
