// The save and load screen in the window: its loop, its drawing with Dear
// ImGui (the slots a page at a time, each with its thumbnail), its keys and
// the game controller's buttons. What the keys do is the SlotView's.
#include <algorithm>
#include <cstdio>

#include "platform/codec.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace quillo {
namespace {

// Draws and steers the screen on which a slot is picked to save to, load from or delete. Pointer,
// keyboard and controller input become calls on one SlotView, which holds the page, the mode and
// the selection; a decision it returns is left in ui.chosen. DrawSlots lays out the view's current
// page and hands each slot to DrawSlotCell, whose textures stay in ui.thumbnails until
// FreeThumbnails drops them. Titles and first lines arrive as Shift JIS and become UTF-8 just
// before use. DrawSlots, SlotsKey, SlotsButton and FreeThumbnails need impl_->slots_ui to be set.
constexpr const char* kScreenTitle = "セーブ・ロード";
constexpr const char* kSaveMode = "セーブする";
constexpr const char* kLoadMode = "ロードする";
constexpr const char* kSave = "セーブ";
constexpr const char* kLoad = "ロード";
constexpr const char* kDelete = "削除";
constexpr const char* kClose = "閉じる";
constexpr const char* kPage = "ページ";
constexpr const char* kEmpty = "（空き）";
constexpr const char* kDamaged = "（壊れています）";
constexpr const char* kNoDetails = "（詳細なし）";
constexpr const char* kHint = "矢印: 選ぶ  PageUp/PageDown: ページ  Enter: 決定";
constexpr const char* kHint2 = "Delete: 削除  Tab: セーブ/ロード  Esc: 閉じる";

constexpr float kCellWidth = 296, kCellHeight = 58;
constexpr float kThumbWidth = 64, kThumbHeight = 48;

}  // namespace

// Joins the fixed labels with the slots' own titles and first lines into one UTF-8 string. A label
// added to the screen has to be added to this list too, or the result no longer covers it.
std::string SlotScreenText(const std::vector<SlotListing>& slots) {
  std::string all;
  for (const char* t : {kScreenTitle, kSaveMode, kLoadMode, kSave, kLoad, kDelete, kClose, kPage, kEmpty, kDamaged,
                        kNoDetails, kHint, kHint2}) {
    all += t;
  }
  for (const SlotListing& s : slots) all += SjisToUtf8(s.title) + SjisToUtf8(s.first_line);
  return all;
}

namespace {

std::string Heading(const SlotListing& s) {
  // Slot numbers count from 0 and are shown from 1, so number 0 reads "No.1". A longer text is cut
  // at 63 bytes and still ends in a null.
  char text[64];
  std::snprintf(text, sizeof text, "No.%d  %s", s.number + 1, s.when.c_str());
  return text;
}

// One slot of the page: its thumbnail (a texture made when first shown),
// its number and time, its title and the first line of its page.
void DrawSlotCell(SlotsUi& ui, SDL_Renderer* renderer, int i) {
  SlotView& view = ui.view;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const SlotListing& s = view.slots()[static_cast<size_t>(i)];
  ImGui::PushID(i);
  ImVec2 at = ImGui::GetCursorScreenPos();
  // With AllowDoubleClick the second press reports true as well: a single click only selects,
  // while a double click selects and then acts as Enter on the same slot.
  if (ImGui::Selectable("##slot", i == view.selected(), ImGuiSelectableFlags_AllowDoubleClick,
                        ImVec2(kCellWidth, kCellHeight))) {
    view.Select(i);
    if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) ui.chosen = view.Press(SlotView::Key::kEnter);
  }
  // The slot the keys have chosen is framed, whatever the pointer lights.
  if (i == view.selected()) {
    draw->AddRect(at, ImVec2(at.x + kCellWidth, at.y + kCellHeight), IM_COL32(20, 60, 160, 255), 0, 0, 2);
  }
  ImVec2 thumb_min(at.x + 4, at.y + 4), thumb_max(at.x + 4 + kThumbWidth, at.y + 4 + kThumbHeight);
  // The count test, not the pointer's value, tells whether a texture was tried before.
  if (s.thumbnail && !ui.thumbnails.count(i)) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, s.thumbnail->width,
                                       s.thumbnail->height);
    if (t) SDL_UpdateTexture(t, nullptr, s.thumbnail->pixels.data(), s.thumbnail->width * 4);
    // Stored even when null, so a texture that could not be made is not tried again on each frame.
    ui.thumbnails[i] = t;
  }
  // The thumbnail is tested before the map is indexed: operator[] would otherwise add a null entry
  // for a slot that has none.
  if (SDL_Texture* t = s.thumbnail ? ui.thumbnails[i] : nullptr) {
    draw->AddImage(reinterpret_cast<ImTextureID>(t), thumb_min, thumb_max);
  } else {
    draw->AddRectFilled(thumb_min, thumb_max, IM_COL32(40, 40, 48, 255));
  }
  // The text starts 76 pixels into the cell, 8 past the thumbnail's right edge at 4 + 64 = 68.
  float tx = at.x + kThumbWidth + 12;
  // Lines are not wrapped; a long title is cut at this rectangle, 4 pixels short of the cell's
  // right edge, and so stays out of the next column.
  ImVec4 clip(tx, at.y, at.x + kCellWidth - 4, at.y + kCellHeight);
  ImU32 white = ImGui::GetColorU32(ImGuiCol_Text), grey = ImGui::GetColorU32(ImGuiCol_TextDisabled);
  auto line = [&](float dy, const std::string& text, ImU32 colour) {
    draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(tx, at.y + dy), colour, text.c_str(), nullptr, 0,
                  &clip);
  };
  line(1, Heading(s), white);
  if (s.state == SlotListing::State::kEmpty) {
    line(20, kEmpty, grey);
  } else if (s.state == SlotListing::State::kDamaged) {
    line(20, kDamaged, IM_COL32(200, 40, 30, 255));
  } else {
    line(20, SjisToUtf8(s.title), white);
    line(39, s.first_line.empty() ? std::string(kNoDetails) : SjisToUtf8(s.first_line), grey);
  }
}

}  // namespace

// The slot as lines of text for the voice. SayReachedItem speaks only when this text differs from
// the last one, and the number in the heading keeps two neighbouring empty slots from sounding
// like the same item.
std::string SlotSpoken(const SlotListing& s) {
  std::string text = Heading(s) + "\n";
  if (s.state == SlotListing::State::kEmpty) return text + kEmpty;
  if (s.state == SlotListing::State::kDamaged) return text + kDamaged;
  return text + SjisToUtf8(s.title) + "\n" + SjisToUtf8(s.first_line);
}

void SdlPlatform::ShowNotice(std::string_view text) {
  // The base class gets the text as it came, in Shift JIS; only the window's title needs UTF-8.
  Backend::ShowNotice(text);
  SetTitleNote(SjisToUtf8(text), 2000);
}

// Clearing the map after destroying the textures matters as much as the destroying: DrawSlotCell
// would otherwise draw with the old pointers. The next drawing makes the textures afresh from the
// listings.
void SdlPlatform::FreeThumbnails() {
  for (auto& [index, texture] : impl_->slots_ui->thumbnails) SDL_DestroyTexture(texture);
  impl_->slots_ui->thumbnails.clear();
}

void SdlPlatform::DrawSlots() {
  Impl& m = *impl_;
  SlotsUi& ui = *m.slots_ui;
  SlotView& view = ui.view;
  const SDL_Rect& g = m.game;
  // The pivot of one half on both axes puts the window's middle on the picture's middle: a picture
  // at x 100 and 640 wide centres it on x 420.
  ImGui::SetNextWindowPos(ImVec2(g.x + g.w / 2.0f, g.y + g.h / 2.0f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
  // Kept in front of the other ImGui windows on each frame, except while a popup is open, which
  // would lose the focus and close.
  if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) ImGui::SetNextWindowFocus();
  // ImGui takes the window's identity from the part after ###, so the title before it can change
  // freely. End is due even when Begin returns false.
  if (!ImGui::Begin((std::string(kScreenTitle) + "###quillo-slots").c_str(), nullptr, flags)) {
    ImGui::End();
    return;
  }
  ImGui::BeginDisabled(!view.can_save());
  if (ImGui::RadioButton(kSaveMode, view.saving())) view.SetSaving(true);
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::BeginDisabled(!view.can_load());
  if (ImGui::RadioButton(kLoadMode, !view.saving())) view.SetSaving(false);
  ImGui::EndDisabled();
  ImGui::SameLine(kCellWidth * 2 - 150);
  if (ImGui::ArrowButton("##page-up", ImGuiDir_Left)) view.Press(SlotView::Key::kPageUp);
  ImGui::SameLine();
  ImGui::Text("%s %d / %d", kPage, view.page() + 1, view.pages());
  ImGui::SameLine();
  if (ImGui::ArrowButton("##page-down", ImGuiDir_Right)) view.Press(SlotView::Key::kPageDown);
  ImGui::Separator();

  int first = view.page() * SlotView::kPerPage;
  // The last page may be short: with 10 slots a page and 25 in all, the page of index 2 runs from
  // 20 up to, but not including, 25.
  int last = std::min<int>(first + SlotView::kPerPage, static_cast<int>(view.slots().size()));
  for (int i = first; i < last; ++i) {
    DrawSlotCell(ui, m.renderer, i);
    // Pairs with the PushID that DrawSlotCell leaves on the stack.
    ImGui::PopID();
    if ((i - first) % SlotView::kColumns == 0) ImGui::SameLine();
  }
  ImGui::Separator();
  const char* act = view.saving() ? kSave : kLoad;
  // The button follows the mode chosen above: it is greyed when that mode is not allowed, and a
  // disabled ImGui button never reports a click.
  ImGui::BeginDisabled(!(view.saving() ? view.can_save() : view.can_load()));
  if (ImGui::Button(act, ImVec2(96, 0))) ui.chosen = view.Press(SlotView::Key::kEnter);
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button(kDelete, ImVec2(96, 0))) ui.chosen = view.Press(SlotView::Key::kDelete);
  ImGui::SameLine();
  if (ImGui::Button(kClose, ImVec2(96, 0))) ui.chosen = view.Press(SlotView::Key::kClose);
  ImGui::TextDisabled("%s", kHint);
  ImGui::TextDisabled("%s", kHint2);
  ImGui::End();
}

void SdlPlatform::SlotsKey(const SDL_Event& ev) {
  if (ev.type != SDL_KEYDOWN) return;
  SlotsUi& ui = *impl_->slots_ui;
  using K = SlotView::Key;
  std::optional<K> key;
  switch (ev.key.keysym.sym) {
    case SDLK_LEFT: key = K::kLeft; break;
    case SDLK_RIGHT: key = K::kRight; break;
    case SDLK_UP: key = K::kUp; break;
    case SDLK_DOWN: key = K::kDown; break;
    case SDLK_PAGEUP: key = K::kPageUp; break;
    case SDLK_PAGEDOWN: key = K::kPageDown; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: key = K::kEnter; break;
    case SDLK_DELETE: key = K::kDelete; break;
    case SDLK_TAB: key = K::kSwitch; break;
    case SDLK_ESCAPE:
    case SDLK_F2:
      key = K::kClose;
      // Its release goes no further.
      SwallowRelease(MsgKind::KeyUp, ev.key.keysym.sym == SDLK_ESCAPE ? 0x1B : 0x71);
      break;
    default: return;
  }
  // Stored only when the view decided something, so a plain move that follows in the same batch of
  // events does not wipe out a choice already made.
  if (std::optional<SlotChoice> c = ui.view.Press(*key)) ui.chosen = c;
}

// A selects, B leaves, X deletes, Y turns between saving and loading, the
// d-pad moves and the shoulder buttons turn the pages.
void SdlPlatform::SlotsButton(const SDL_Event& ev) {
  if (ev.type != SDL_CONTROLLERBUTTONDOWN) return;
  SlotsUi& ui = *impl_->slots_ui;
  using K = SlotView::Key;
  std::optional<K> key;
  switch (ev.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A: key = K::kEnter; break;
    case SDL_CONTROLLER_BUTTON_B: key = K::kClose; break;
    case SDL_CONTROLLER_BUTTON_X: key = K::kDelete; break;
    case SDL_CONTROLLER_BUTTON_Y: key = K::kSwitch; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: key = K::kUp; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = K::kDown; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = K::kLeft; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = K::kRight; break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: key = K::kPageUp; break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: key = K::kPageDown; break;
    default: return;
  }
  // As with the keys, a press that decides nothing leaves an earlier choice in place.
  if (std::optional<SlotChoice> c = ui.view.Press(*key)) ui.chosen = c;
}

}  // namespace quillo
