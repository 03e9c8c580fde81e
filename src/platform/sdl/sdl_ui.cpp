#include "platform/sdl/sdl_ui.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/codec.h"
#include "platform/sdl/sdl_keys.h"

namespace quillo {
namespace {

constexpr float kFontPixels = 16.0f;

std::string reached_item;  // the item the pointer or the keys are on, this frame

bool IsYesNo(uint32_t style) { return (style & mb::kButtonsMask) == mb::kYesNo; }

// Decodes UTF-8 into code points (the text came from the codec, so it is valid).
std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += static_cast<size_t>(n);
  }
  return out;
}

// The icon of a message box: a disc with its sign, drawn at the cursor.
void DrawBoxIcon(uint32_t style) {
  const char* sign = nullptr;
  ImU32 colour = 0;
  switch (style & mb::kIconMask) {
    case mb::kIconStop: sign = "X", colour = IM_COL32(200, 30, 30, 255); break;
    case mb::kIconQuestion: sign = "?", colour = IM_COL32(40, 90, 200, 255); break;
    case mb::kIconWarning: sign = "!", colour = IM_COL32(230, 180, 20, 255); break;
    case mb::kIconInformation: sign = "i", colour = IM_COL32(40, 90, 200, 255); break;
    default: return;
  }
  ImVec2 at = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImVec2 centre(at.x + 16, at.y + 16);
  draw->AddCircleFilled(centre, 15, colour);
  ImVec2 size = ImGui::CalcTextSize(sign);
  draw->AddText(ImVec2(centre.x - size.x / 2, centre.y - size.y / 2), IM_COL32(255, 255, 255, 255), sign);
  ImGui::Dummy(ImVec2(32, 32));
  ImGui::SameLine(0, 12);
}

void MenuItems(const std::vector<MenuItem>& items, PopupUi* popup, std::optional<uint32_t>& chosen,
               bool close = false) {
  for (const MenuItem& item : items) {
    std::string text = SjisToUtf8(item.text);
    if (!item.items.empty()) {
      bool open = ImGui::BeginMenu(text.c_str(), !item.grayed);
      ReachedItem(text);
      if (open) {
        if (close) ImGui::CloseCurrentPopup();
        MenuItems(item.items, popup, chosen);
        ImGui::EndMenu();
      }
      continue;
    }
    if (ImGui::MenuItem(text.c_str(), nullptr, item.checked, !item.grayed)) chosen = item.id;
    ReachedItem(text);
    // A pop-up's items are chosen with either button.
    if (popup && !item.grayed && ImGui::IsItemHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Right)) {
      chosen = item.id;
      ImGui::CloseCurrentPopup();
    }
  }
}

// A dialog centred in the window, sized to what it holds, with the focus;
// false (and nothing to draw) when ImGui has it collapsed. The caller ends
// it with ImGui::End().
bool BeginDialog(const std::string& title) {
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
  // Focus taken while one of its drop-downs is open would close it at once.
  if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) ImGui::SetNextWindowFocus();
  if (ImGui::Begin(title.c_str(), nullptr, flags)) return true;
  ImGui::End();
  return false;
}

}  // namespace

void UiFont::Load(const std::string& path) {
  path_ = path;
  Require("OK はい(Y) いいえ(N)");
}

bool UiFont::Require(std::string_view utf8) {
  for (char32_t cp : CodePoints(utf8)) {
    if (cp < 0x80 || cp > 0xFFFF) continue;  // ASCII is always there; the atlas holds 16-bit code points
    if (seen_.find(cp) != std::u32string::npos) continue;
    seen_ += cp;
    dirty_ = true;
  }
  return dirty_;
}

void UiFont::Build() {
  ImGuiIO& io = ImGui::GetIO();
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());  // ASCII and Latin-1
  for (char32_t cp : seen_) builder.AddChar(static_cast<ImWchar>(cp));
  ranges_.clear();
  builder.BuildRanges(&ranges_);
  io.Fonts->Clear();
  ImFontConfig config;
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  config.FontDataOwnedByAtlas = false;  // ours, and freed once the atlas is built
  std::vector<uint8_t> file;
  if (SDL_RWops* f = SDL_RWFromFile(path_.c_str(), "rb")) {
    Sint64 size = SDL_RWsize(f);
    if (size > 0 && size < (Sint64{1} << 30)) {
      file.resize(static_cast<size_t>(size));
      if (SDL_RWread(f, file.data(), 1, file.size()) != file.size()) file.clear();
    }
    SDL_RWclose(f);
  }
  if (file.empty() ||
      !io.Fonts->AddFontFromMemoryTTF(file.data(), static_cast<int>(file.size()), kFontPixels, &config, ranges_.Data)) {
    io.Fonts->AddFontDefault();
  }
  io.Fonts->Build();
  // The atlas has its glyphs: the copy of the font file it made is let go
  // (the next build reads the file again).
  io.Fonts->ClearInputData();
  dirty_ = false;
}

float MenuBarHeight() { return kFontPixels + ImGui::GetStyle().FramePadding.y * 2; }

std::optional<uint32_t> DrawMenuBar(const std::vector<MenuItem>& menu, bool close) {
  std::optional<uint32_t> chosen;
  if (menu.empty() || !ImGui::BeginMainMenuBar()) return chosen;
  MenuItems(menu, nullptr, chosen, close);
  ImGui::EndMainMenuBar();
  return chosen;
}

void DrawMessageBox(MessageBoxUi& box) {
  if (!BeginDialog(box.caption + "###quillo-message-box")) return;
  DrawBoxIcon(box.style);
  ImGui::BeginGroup();
  ImGui::TextUnformatted(box.text.c_str());
  ImGui::EndGroup();
  ImGui::Spacing();
  ImGui::Separator();
  float width = 96;
  int buttons = IsYesNo(box.style) ? 2 : 1;
  float total = width * buttons + ImGui::GetStyle().ItemSpacing.x * (buttons - 1);
  ImGui::SetCursorPosX((ImGui::GetWindowContentRegionMax().x - total) / 2);
  // The button the keys' focus is on, once an arrow has moved it, shows as pressed.
  // Read aloud as the pointer or the keys reach it.
  auto button = [&](const char* label, const char* spoken, int index, int answer) {
    bool focused = box.keys.shown() && box.keys.focused() == index;
    if (focused) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button(label, ImVec2(width, 0))) box.answer = answer;
    if (focused) ImGui::PopStyleColor();
    if (focused) ReachedFocus(spoken);
    ReachedItem(spoken);
  };
  if (IsYesNo(box.style)) {
    button("はい(Y)", "はい", 0, mb::kIdYes);
    ImGui::SameLine();
    button("いいえ(N)", "いいえ", 1, mb::kIdNo);
  } else {
    button("OK", "OK", 0, mb::kIdOk);
  }
  ImGui::End();
}

void AnswerMessageBoxKey(MessageBoxUi& box, int32_t key) {
  if (int answer = box.keys.Press(VirtualKeyFor(key)); answer != 0) box.answer = answer;
}

void DrawPopup(PopupUi& popup) {
  constexpr const char* kId = "###quillo-popup";
  if (!popup.opened) {
    ImGui::OpenPopup(kId);
    ImGui::SetNextWindowPos(popup.anchor, ImGuiCond_Always, ImVec2(1.0f, 0.0f));
    popup.opened = true;
  }
  if (!ImGui::BeginPopup(kId)) {
    popup.closed = true;
    return;
  }
  MenuItems(*popup.items, &popup, popup.chosen);
  if (popup.chosen || popup.close) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

namespace {

constexpr const char* kSettingsTitle = "設定";
constexpr const char* kMusicVolume = "音楽の音量";
constexpr const char* kVoiceVolume = "声の音量";
constexpr const char* kEffectsVolume = "効果音の音量";
constexpr const char* kWindowScale = "画面の大きさ";
constexpr const char* kFitScale = "画面に合わせる";
constexpr const char* kTimes = "倍";
constexpr const char* kFullscreen = "全画面";
constexpr const char* kHistoryPages = "履歴のページ数";
constexpr const char* kAutoAdvance = "オート (自動で読み進む)";
constexpr const char* kAutoSpeed = "オートの速さ";
constexpr const char* kSkipUnread = "未読も飛ばす";
constexpr const char* kTextSpeed = "文字の速さ";
constexpr const char* kTextAtOnce = "一度に";
constexpr const char* kAskOnClose = "閉じるボタンで確かめる";
constexpr const char* kBarHides = "全画面ではメニューを隠す";
constexpr const char* kArrowFocus = "矢印で選ぶ";
constexpr const char* kWholeScale = "整数倍だけ";
constexpr const char* kHighContrast = "文字の地を濃く";
constexpr const char* kLargeHistory = "履歴を大きく";
// The column of the switches beside the rows they belong to (so the panel keeps its height).
constexpr float kSideColumn = 430;
constexpr const char* kSharpText = "滑らかな文字";
constexpr const char* kClose = "閉じる";
constexpr const char* kSelfVoicing = "読み上げ (V)";
constexpr const char* kReadVoicedPages = "声つきも読む";
constexpr const char* kPercent = "%d %%";

// A slider with its label before it and its value after it, where the
// handle never covers it.
bool Slider(const char* label, const char* id, int& value, int lo, int hi, const char* format) {
  ImGui::TextUnformatted(label);
  ImGui::SameLine(150);
  ImGui::SetNextItemWidth(220);
  bool changed = ImGui::SliderInt(id, &value, lo, hi, "", ImGuiSliderFlags_AlwaysClamp);
  ReachedItem(std::string(label) + " " + std::to_string(value));
  ImGui::SameLine();
  ImGui::Text(format, value);
  return changed;
}

// A check box, said with its state as self-voicing reaches it.
void Check(const char* label, bool& value) {
  ImGui::Checkbox(label, &value);
  ReachedItem(std::string(label) + (value ? " オン" : " オフ"));
}

// Auto-advance's speed and the text speed side by side, each a short
// slider after its label (so the rows above keep their places).
void SpeedRow(PlayerSettings& s) {
  ImGui::TextUnformatted(kAutoSpeed);
  ImGui::SameLine(150);
  ImGui::SetNextItemWidth(100);
  ImGui::SliderInt("##auto-speed", &s.auto_speed, kMinAutoSpeed, kMaxAutoSpeed, "", ImGuiSliderFlags_AlwaysClamp);
  ImGui::SameLine();
  ImGui::Text("%d", s.auto_speed);
  ImGui::SameLine(300);
  ImGui::TextUnformatted(kTextSpeed);
  ImGui::SameLine(390);
  ImGui::SetNextItemWidth(100);
  ImGui::SliderInt("##text-speed", &s.text_speed, 0, kMaxTextSpeed, "", ImGuiSliderFlags_AlwaysClamp);
  ImGui::SameLine();
  // 0 shows a page at once, as it always appeared.
  if (s.text_speed == 0) {
    ImGui::TextUnformatted(kTextAtOnce);
  } else {
    ImGui::Text("%d", s.text_speed);
  }
}

bool Percent(const char* label, int& value) {
  std::string id = std::string("##") + label;
  return Slider(label, id.c_str(), value, 0, 100, kPercent);
}

}  // namespace

std::string SettingsText() {
  std::string all;
  for (const char* t :
       {kSettingsTitle, kMusicVolume,  kVoiceVolume, kEffectsVolume, kWindowScale,     kFitScale,  kTimes,
        kFullscreen,    kHistoryPages, kAutoAdvance, kAutoSpeed,     kSkipUnread,      kTextSpeed, kTextAtOnce,
        kAskOnClose,    kBarHides,     kClose,       kSelfVoicing,   kReadVoicedPages, kSharpText}) {
    all += t;
  }
  for (const char* t : {kArrowFocus, kWholeScale, kHighContrast, kLargeHistory}) all += t;
  return all;
}

void DrawSettings(SettingsUi& ui) {
  if (!BeginDialog(std::string(kSettingsTitle) + "###quillo-settings")) return;
  PlayerSettings& s = ui.settings;
  Percent(kMusicVolume, s.music_volume);
  // Self-voicing's reading of pages that come with their own voice.
  ImGui::SameLine(kSideColumn);
  Check(kReadVoicedPages, s.read_voiced_pages);
  Percent(kVoiceVolume, s.voice_volume);
  // The arrows' focus from entry to entry.
  ImGui::SameLine(kSideColumn);
  Check(kArrowFocus, s.arrow_focus);
  Percent(kEffectsVolume, s.effects_volume);
  // The message window's text on an opaque dark panel.
  ImGui::SameLine(kSideColumn);
  Check(kHighContrast, s.high_contrast);
  ImGui::Separator();
  ImGui::TextUnformatted(kWindowScale);
  ImGui::SameLine(150);
  ImGui::SetNextItemWidth(220);
  std::string current = s.window_scale == 0 ? kFitScale : std::to_string(s.window_scale) + " " + kTimes;
  if (ImGui::BeginCombo("##scale", current.c_str())) {
    if (ImGui::Selectable(kFitScale, s.window_scale == 0)) s.window_scale = 0;
    for (int n = 1; n <= std::max(ui.largest_scale, s.window_scale); ++n) {
      std::string text = std::to_string(n) + " " + kTimes;
      if (ImGui::Selectable(text.c_str(), s.window_scale == n)) s.window_scale = n;
    }
    ImGui::EndCombo();
  }
  // On: the picture only at whole scales, letterboxed; off: a window of any size is filled with sharp edges.
  ImGui::SameLine(kSideColumn);
  Check(kWholeScale, s.whole_scale);
  // Sharp text beside the scale it goes with, so the panel keeps its height.
  ImGui::SameLine(kSideColumn + 150);
  Check(kSharpText, s.sharp_text);
  Check(kFullscreen, s.fullscreen);
  ImGui::SameLine(150);
  Check(kSelfVoicing, s.self_voicing);
  ImGui::SameLine(300);
  Check(kBarHides, s.menu_bar_hides);
  ImGui::Separator();
  Slider(kHistoryPages, "##history", s.history_pages, kMinHistoryPages, kMaxHistoryPages, "%d");
  ImGui::SameLine(kSideColumn);
  Check(kLargeHistory, s.large_history);
  Check(kAutoAdvance, s.auto_advance);
  // Skipping's setting and the close question on the same row, so the panel keeps its size.
  ImGui::SameLine(150);
  Check(kSkipUnread, s.skip_unread);
  ImGui::SameLine(300);
  Check(kAskOnClose, s.ask_on_close);
  SpeedRow(s);
  ImGui::Separator();
  ImGui::SetCursorPosX((ImGui::GetWindowContentRegionMax().x - 96) / 2);
  if (ImGui::Button(kClose, ImVec2(96, 0))) ui.close = true;
  ReachedItem(kClose);
  ImGui::End();
  if (ui.close) ui.closed = true;
}

void DrawAutoAdvanceMark(const ImVec2& game_min, const ImVec2& game_max) {
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  float scale = std::max(1.0f, (game_max.y - game_min.y) / kScreenHeight);
  float w = 44 * scale, h = 18 * scale, pad = 6 * scale;
  ImVec2 at(game_max.x - w - pad, game_min.y + pad);
  draw->AddRectFilled(at, ImVec2(at.x + w, at.y + h), IM_COL32(20, 30, 60, 200), 4 * scale);
  // Two triangles pointing on, as on a fast-forward button.
  for (int k = 0; k < 2; ++k) {
    float x = at.x + (8 + 13 * k) * scale, y = at.y + 4 * scale;
    draw->AddTriangleFilled(ImVec2(x, y), ImVec2(x, y + 10 * scale), ImVec2(x + 10 * scale, y + 5 * scale),
                            IM_COL32(255, 224, 128, 255));
  }
}

void DrawSkipMark(const ImVec2& game_min, const ImVec2& game_max) {
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  float scale = std::max(1.0f, (game_max.y - game_min.y) / kScreenHeight);
  float w = 50 * scale, h = 18 * scale, pad = 6 * scale;
  ImVec2 at(game_min.x + pad, game_min.y + pad);
  draw->AddRectFilled(at, ImVec2(at.x + w, at.y + h), IM_COL32(20, 30, 60, 200), 4 * scale);
  // Two triangles and a bar, as on a skip button.
  ImU32 ink = IM_COL32(160, 224, 255, 255);
  for (int k = 0; k < 2; ++k) {
    float x = at.x + (8 + 12 * k) * scale, y = at.y + 4 * scale;
    draw->AddTriangleFilled(ImVec2(x, y), ImVec2(x, y + 10 * scale), ImVec2(x + 10 * scale, y + 5 * scale), ink);
  }
  draw->AddRectFilled(ImVec2(at.x + 32 * scale, at.y + 4 * scale), ImVec2(at.x + 35 * scale, at.y + 14 * scale), ink);
}

void DrawNote(const std::string& note, const ImVec2& right_top, float bar_height) {
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  ImVec2 size = ImGui::CalcTextSize(note.c_str());
  const float pad = 8;
  float height = bar_height > 0 ? bar_height : size.y + 8;
  float top = bar_height > 0 ? right_top.y : right_top.y + 6;
  ImVec2 min(right_top.x - size.x - 2 * pad - 6, top);
  ImVec2 max(right_top.x - 6, top + height);
  draw->AddRectFilled(min, max, IM_COL32(30, 60, 120, 255));
  draw->AddText(ImVec2(min.x + pad, top + (height - size.y) / 2), IM_COL32(255, 255, 255, 255), note.c_str());
}

void ReachedItem(std::string_view utf8) {
  if (ImGui::IsItemHovered() || ImGui::IsItemFocused()) reached_item = utf8;
}

void ReachedFocus(std::string_view utf8) { reached_item = utf8; }

std::string TakeReachedItem() { return std::exchange(reached_item, std::string()); }

std::string MenuText(const std::vector<MenuItem>& items) {
  std::string all;
  for (const MenuItem& item : items) all += SjisToUtf8(item.text) + MenuText(item.items);
  return all;
}

}  // namespace quillo
