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

void AnimRecords(const Engine&, JsonWriter&) {}

// ---- the title menu, the save slots and the menus

void SaveRecords(const Engine&, JsonWriter&) {}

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
