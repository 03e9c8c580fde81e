#include "shell/player_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/bytes.h"
#include "core/voicing.h"
#include "message/history.h"
#include "message/message_window.h"
#include "platform/codec.h"
#include "platform/json_text.h"
#include "reading/skip.h"
#include "screens/click_wait.h"

namespace quillo {
namespace {

// The file's keys, with each value's range.
struct IntKey {
  const char* key;
  int PlayerSettings::*field;
  int lo, hi;
};
constexpr IntKey kIntKeys[] = {
    {"music_volume", &PlayerSettings::music_volume, 0, 100},
    {"voice_volume", &PlayerSettings::voice_volume, 0, 100},
    {"effects_volume", &PlayerSettings::effects_volume, 0, 100},
    {"window_scale", &PlayerSettings::window_scale, 0, 16},
    {"history_pages", &PlayerSettings::history_pages, kMinHistoryPages, kMaxHistoryPages},
    {"auto_advance_speed", &PlayerSettings::auto_speed, kMinAutoSpeed, kMaxAutoSpeed},
};
constexpr char kFullscreenKey[] = "fullscreen";
// The font file: kept only when the player chose one, so a file without it
// reads and writes as before.
constexpr char kFontKey[] = "font";
constexpr size_t kMaxFontPath = 4096;
// Skipping passes unread pages too: kept only when on, likewise.
constexpr char kSkipUnreadKey[] = "skip_unread";
constexpr char kArrowFocusKey[] = "arrow_focus";
// The text speed, the close question and the full-screen menu bar: kept only when they differ from
// their defaults, so a file without them reads and writes as before.
constexpr char kTextSpeedKey[] = "text_speed";
constexpr char kAskOnCloseKey[] = "ask_on_close";
constexpr char kMenuBarHidesKey[] = "menu_bar_hides";
// The picture only at whole scales, letterboxed: kept only when on.
constexpr char kWholeScaleKey[] = "whole_scale";
// The high-contrast message window and the larger history text: kept only when on.
constexpr char kHighContrastKey[] = "high_contrast";
constexpr char kLargeHistoryKey[] = "large_history";
// Self-voicing and its reading of pages that have a voice: kept only when on.
constexpr char kSelfVoicingKey[] = "self_voicing";
constexpr char kReadVoicedPagesKey[] = "read_voiced_pages";
constexpr char kSharpTextKey[] = "sharp_text";

std::string SettingsPath(const Engine& e) { return std::string(FieldText(e.settings.BaseDir)) + kSettingsFileName; }

void Write(Engine& e, const PlayerSettings& s) {
  std::string text = FormatPlayerSettings(s);
  if (text == e.shell.settingsText) return;
  // A file that cannot be written keeps the settings for this run only,
  // which the player hears once.
  std::string path = SettingsPath(e);
  if (e.platform.ReplaceFile(path, text.data(), text.size()) == ReplaceResult::kReplaced) {
    e.shell.settingsText = text;
  } else if (!e.shell.settingsNotKeptSaid) {
    e.shell.settingsNotKeptSaid = true;
    e.platform.Note("SettingsNotKept", {Text("file", path)});
    e.platform.TellPlayer("quillo: cannot write " + SjisToUtf8(path) + ": the settings hold for this run only");
  }
}

// The settings take effect: in the platform (volumes, the window) and in
// the engine (the history's length, auto-advance).
void Apply(Engine& e, const PlayerSettings& s, bool platform_changed) {
  PlayerSettings& now = e.settings.player;
  bool auto_on = s.auto_advance;
  bool contrast_changed = now.high_contrast != s.high_contrast;
  bool voicing_was = now.self_voicing;
  now = s;
  now.auto_advance = false;  // auto-advance's state is the core switch's
  if (platform_changed) e.platform.ApplySettings(now);
  TrimHistory(e);
  SetAutoAdvance(e, auto_on);
  if (auto_on) StopSkip(e, "auto-advance");
  // The page standing now takes the message window's new look at once.
  if (contrast_changed) RedrawPageWindow(e);
  if (now.self_voicing != voicing_was) VoicingSwitched(e, StandingPage(e));
}

bool PlatformPartDiffers(const PlayerSettings& a, const PlayerSettings& b) {
  return a.music_volume != b.music_volume || a.voice_volume != b.voice_volume || a.effects_volume != b.effects_volume ||
         a.window_scale != b.window_scale || a.fullscreen != b.fullscreen || a.font != b.font ||
         a.menu_bar_hides != b.menu_bar_hides || a.arrow_focus != b.arrow_focus || a.whole_scale != b.whole_scale ||
         a.sharp_text != b.sharp_text;
}

}  // namespace

PlayerSettings ParsePlayerSettings(std::string_view text) {
  PlayerSettings s;
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (!j.is_object()) return s;
  for (const IntKey& k : kIntKeys) {
    auto it = j.find(k.key);
    if (it == j.end() || !it->is_number_integer()) continue;
    int64_t v = it->get<int64_t>();
    if (v >= k.lo && v <= k.hi) s.*k.field = static_cast<int>(v);
  }
  if (auto it = j.find(kFullscreenKey); it != j.end() && it->is_boolean()) s.fullscreen = it->get<bool>();
  if (auto it = j.find(kFontKey); it != j.end() && it->is_string()) {
    std::string font = it->get<std::string>();
    if (font.size() <= kMaxFontPath && font.find('\0') == std::string::npos) s.font = font;
  }
  if (auto it = j.find(kSkipUnreadKey); it != j.end() && it->is_boolean()) s.skip_unread = it->get<bool>();
  if (auto it = j.find(kTextSpeedKey); it != j.end() && it->is_number_integer()) {
    int64_t v = it->get<int64_t>();
    if (v >= 0 && v <= kMaxTextSpeed) s.text_speed = static_cast<int>(v);
  }
  if (auto it = j.find(kAskOnCloseKey); it != j.end() && it->is_boolean()) s.ask_on_close = it->get<bool>();
  if (auto it = j.find(kMenuBarHidesKey); it != j.end() && it->is_boolean()) s.menu_bar_hides = it->get<bool>();
  if (auto it = j.find(kArrowFocusKey); it != j.end() && it->is_boolean()) s.arrow_focus = it->get<bool>();
  if (auto it = j.find(kWholeScaleKey); it != j.end() && it->is_boolean()) s.whole_scale = it->get<bool>();
  if (auto it = j.find(kHighContrastKey); it != j.end() && it->is_boolean()) s.high_contrast = it->get<bool>();
  if (auto it = j.find(kLargeHistoryKey); it != j.end() && it->is_boolean()) s.large_history = it->get<bool>();
  if (auto it = j.find(kSelfVoicingKey); it != j.end() && it->is_boolean()) s.self_voicing = it->get<bool>();
  if (auto it = j.find(kReadVoicedPagesKey); it != j.end() && it->is_boolean()) s.read_voiced_pages = it->get<bool>();
  if (auto it = j.find(kSharpTextKey); it != j.end() && it->is_boolean()) s.sharp_text = it->get<bool>();
  return s;
}

std::string FormatPlayerSettings(const PlayerSettings& s) {
  Json j = Json::object();
  for (const IntKey& k : kIntKeys) {
    j[k.key] = s.*k.field;
    if (k.field == &PlayerSettings::window_scale) j[kFullscreenKey] = s.fullscreen;
  }
  if (!s.font.empty()) j[kFontKey] = s.font;
  if (s.skip_unread) j[kSkipUnreadKey] = true;
  if (s.text_speed != 0) j[kTextSpeedKey] = s.text_speed;
  if (!s.ask_on_close) j[kAskOnCloseKey] = false;
  if (!s.menu_bar_hides) j[kMenuBarHidesKey] = false;
  if (!s.arrow_focus) j[kArrowFocusKey] = false;
  if (s.whole_scale) j[kWholeScaleKey] = true;
  if (s.high_contrast) j[kHighContrastKey] = true;
  if (s.large_history) j[kLargeHistoryKey] = true;
  if (s.self_voicing) j[kSelfVoicingKey] = true;
  if (s.read_voiced_pages) j[kReadVoicedPagesKey] = true;
  if (!s.sharp_text) j[kSharpTextKey] = false;
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

PlayerSettings WithChanges(PlayerSettings s, const SettingChanges& c) {
  // The panel's values pass through here too: each is kept in its range.
  for (const IntKey& k : kIntKeys) s.*k.field = std::clamp(s.*k.field, k.lo, k.hi);
  auto put = [](int& into, const std::optional<int>& v, int lo, int hi) {
    if (v) into = std::clamp(*v, lo, hi);
  };
  put(s.music_volume, c.music_volume, 0, 100);
  put(s.voice_volume, c.voice_volume, 0, 100);
  put(s.effects_volume, c.effects_volume, 0, 100);
  put(s.window_scale, c.window_scale, 0, 16);  // 0, as large as fits, only from the file or the panel
  put(s.history_pages, c.history_pages, kMinHistoryPages, kMaxHistoryPages);
  put(s.auto_speed, c.auto_speed, kMinAutoSpeed, kMaxAutoSpeed);
  s.text_speed = std::clamp(s.text_speed, 0, kMaxTextSpeed);
  put(s.text_speed, c.text_speed, 0, kMaxTextSpeed);
  if (c.fullscreen) s.fullscreen = *c.fullscreen;
  if (c.font) s.font = *c.font;
  if (c.sharp_text) s.sharp_text = *c.sharp_text;
  return s;
}

void LoadPlayerSettings(Engine& e) {
  std::vector<uint8_t> bytes;
  PlayerSettings from_file;
  e.shell.settingsText.clear();
  if (e.platform.ReadFile(SettingsPath(e), "rb", bytes)) {
    e.shell.settingsText.assign(bytes.begin(), bytes.end());
    from_file = ParsePlayerSettings(e.shell.settingsText);
  }
  PlayerSettings s = WithChanges(from_file, e.shell.settingChanges);
  // Only settings someone chose are written: a first start leaves no file.
  if (!e.shell.settingsText.empty() || !(s == PlayerSettings{})) Write(e, s);
  Apply(e, s, !(s == PlayerSettings{}));
}

void ToggleSelfVoicing(Engine& e) {
  e.settings.player.self_voicing = !e.settings.player.self_voicing;
  VoicingSwitched(e, StandingPage(e));
  Write(e, e.settings.player);
}

void OpenSettingsPanel(Engine& e) {
  PlayerSettings s = e.settings.player;
  s.auto_advance = e.core.AutoAdvance != 0;
  PlayerSettings before = s;
  // Nothing of the script runs while the panel is open, as while a message box is.
  uint8_t busy = e.shell.EventBusy;
  e.shell.EventBusy = 1;
  e.platform.SettingsPanel(s);
  e.shell.EventBusy = busy;
  if (s == before) return;
  Apply(e, WithChanges(s, SettingChanges{}), PlatformPartDiffers(s, before));
  e.settings.player.auto_advance = false;
  Write(e, e.settings.player);
}

}  // namespace quillo
