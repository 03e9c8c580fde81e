// The modal loops: the message box, the pop-up menu, the text history and
// the settings panel each run the loop until they are answered.
#include "platform/codec.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace quillo {

// Runs a nested loop inside the caller until `done` holds, the window is gone, or the program
// quits or closes. The caller sets its view pointer in Impl before and clears it after, since key
// routing goes by that pointer. `done` can run twice in one turn, so whatever it does besides
// answering must bear repeating.
template <typename Done>
void SdlPlatform::ModalLoop(Done done) {
  Impl& m = *impl_;
  // A count and not a flag, so that a dialog opened over another leaves game input blocked when
  // the inner one ends.
  ++modal_depth_;
  m.settle = kSettleFrames;
  UpdateSystemPointer();
  while (WindowAlive() && !quit() && !closing() && !done()) {
    PumpLoop(true);
    if (closing()) break;
    Render(SurfaceChanged());
    // Asked again before the wait: an answer that came during the pump or the drawing would
    // otherwise sit there until the next event or deadline.
    if (done()) break;
    WaitForEvents();
  }
  --modal_depth_;
  m.settle = kSettleFrames;
  UpdateSystemPointer();
}

int SdlPlatform::MessageBox(std::string_view text, std::string_view caption, uint32_t style) {
  Impl& m = *impl_;
  // An answer of 0 means not answered yet; the loop and both fallbacks below rely on it.
  MessageBoxUi box{SjisToUtf8(text), SjisToUtf8(caption), style, 0, BoxKeys(style, arrow_focus_)};
  bool yes_no = (style & mb::kButtonsMask) == mb::kYesNo;
  if (m.imgui_ready && m.window) {
    m.font.Require(box.text + box.caption);
    // The box lives on this call's stack. A box already open is put back afterwards, so nested
    // boxes each get their own keys.
    MessageBoxUi* outer = m.box;
    m.box = &box;
    ModalLoop([&] { return box.answer != 0; });
    m.box = outer;
  }
  // A box that a close request ended is answered as Esc answers it.
  if (box.answer == 0 && closing()) box.answer = yes_no ? mb::kIdNo : mb::kIdOk;
  // Still 0 here means that no box could be shown or the loop ended without a close request. The
  // answer is then Yes or OK, whereas a close request gives No or OK.
  bool by_default = box.answer == 0;
  if (by_default) box.answer = yes_no ? mb::kIdYes : mb::kIdOk;
  TraceMessageBox(text, caption, style, box.answer, by_default);
  return box.answer;
}

// ---- the text history, the settings panel, the auto-advance mark, the pop-up menu

std::optional<size_t> SdlPlatform::ShowHistory(const std::vector<HistoryPage>& pages, const FontSpec& font) {
  Impl& m = *impl_;
  TraceHistory(true, pages.size(), {}, 0);
  HistoryUi ui(pages, font.height);
  if (m.imgui_ready && m.window && !m.history) {
    // The font stays loaded between openings and is replaced when the height differs; 0 means none
    // is loaded.
    if (m.history_font != 0 && m.history_font_height != font.height) {
      glyphs().RemoveFont(m.history_font);
      m.history_font = 0;
    }
    if (m.history_font == 0) m.history_font = glyphs().AddFont(font);
    m.history_font_height = font.height;
    int wx = 0, wy = 0, x = 0, y = 0;
    SDL_GetMouseState(&wx, &wy);
    // The line under a resting pointer is marked at once, as no motion event comes until the mouse
    // moves.
    if (ToClient(wx, wy, x, y)) ui.view.Hover(x, y);
    m.history = &ui;
    ModalLoop([&] { return ui.closed; });
    if (!ui.closed && closing()) ui.how = "close";
    m.history = nullptr;
    m.shown_valid = false;  // the picture comes back
  }
  TraceHistory(false, pages.size(), ui.how, ui.view.offset());
  return ui.chosen;
}

void SdlPlatform::SettingsPanel(PlayerSettings& settings) {
  Impl& m = *impl_;
  SettingsUi ui;
  ui.settings = settings;
  // The window itself is asked, because F11 and Alt+Enter change full screen outside this panel.
  if (m.window) ui.settings.fullscreen = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  ui.largest_scale = LargestScale();
  if (m.imgui_ready && m.window && !m.settings_ui) {
    m.font.Require(SettingsText());
    m.settings_ui = &ui;
    // Holds what was last put into effect, so each change is applied once: music going from 80 to
    // 70 calls SetVolumes on the next check, and the check after that finds nothing new.
    PlayerSettings applied = ui.settings;
    // What the player changes applies at once, the window's size when the
    // slider is let go of as much as the volumes while they move.
    ModalLoop([&] {
      const PlayerSettings& s = ui.settings;
      if (s.music_volume != applied.music_volume || s.voice_volume != applied.voice_volume ||
          s.effects_volume != applied.effects_volume) {
        m.audio->SetVolumes(s.music_volume, s.voice_volume, s.effects_volume);
      }
      if (s.window_scale != applied.window_scale || s.fullscreen != applied.fullscreen) {
        SetWindowMode(s.window_scale, s.fullscreen);
      }
      applied = s;
      return ui.closed;
    });
    m.settings_ui = nullptr;
  }
  // Written back however the panel ended, a close request included; there is no way to cancel.
  settings = ui.settings;
  Note("SettingsPanel",
       {Bool("default", false), Int("music_volume", settings.music_volume), Int("voice_volume", settings.voice_volume),
        Int("effects_volume", settings.effects_volume), Int("window_scale", settings.window_scale),
        Bool("fullscreen", settings.fullscreen), Int("history_pages", settings.history_pages),
        Int("auto_speed", settings.auto_speed), Bool("auto_advance", settings.auto_advance)});
}

SlotChoice SdlPlatform::SlotScreen(const std::vector<SlotListing>& slots, bool can_save, bool can_load) {
  Impl& m = *impl_;
  SlotsUi ui(slots, can_save, can_load);
  if (m.imgui_ready && m.window && !m.slots_ui) {
    m.font.Require(SlotScreenText(slots));
    // It opens where the player left it last (after a deletion it opens again).
    ui.view.Select(m.slots_selected);
    m.slots_ui = &ui;
    ModalLoop([&] { return ui.chosen.has_value(); });
    m.slots_selected = ui.view.selected();
    FreeThumbnails();
    m.slots_ui = nullptr;
  }
  // Without a choice, because the screen never opened or the loop was cut short, the caller gets a
  // default SlotChoice and the trace is told so.
  bool by_default = !ui.chosen;
  SlotChoice choice = ui.chosen.value_or(SlotChoice{});
  TraceSlotScreen(slots, can_save, can_load, choice, by_default);
  return choice;
}

void SdlPlatform::ShowAutoAdvanceMark(bool shown) {
  Backend::ShowAutoAdvanceMark(shown);
  impl_->auto_mark = shown;
  // Settling frames make the wait wake every 16 ms for a while, so the mark's change is drawn
  // without any input.
  impl_->settle = kSettleFrames;
}

void SdlPlatform::ShowSkipMark(bool shown) {
  Backend::ShowSkipMark(shown);
  impl_->skip_mark = shown;
  impl_->settle = kSettleFrames;
}

void SdlPlatform::TrackPopupMenu(const std::vector<MenuItem>& items, int x, int y) {
  Impl& m = *impl_;
  PopupUi popup;
  popup.items = &items;
  const SDL_Rect& g = m.game;
  // Game coordinates become window coordinates: with the picture at g.x = 100 and 800 wide, an x
  // of half kScreenWidth lands at 100 + 400 = 500.
  popup.anchor =
      ImVec2(g.x + static_cast<float>(x) * g.w / kScreenWidth, g.y + static_cast<float>(y) * g.h / kScreenHeight);
  if (m.imgui_ready && m.window && !m.popup) {
    m.font.Require(MenuText(items));
    m.popup = &popup;
    ModalLoop([&] { return popup.closed; });
    m.popup = nullptr;
  }
  Note("PopupMenu", {Int("x", x), Int("y", y), Int("choice", popup.chosen ? static_cast<int64_t>(*popup.chosen) : -1)});
  // Posted after the modal loop has ended. The test is whether a choice exists, not its value, so
  // a command of 0 is sent too.
  if (popup.chosen) PostInput(Message{MsgKind::Command, *popup.chosen, 0});
}

}  // namespace quillo
