// Presenting: a frame drawn (the picture, the menu bar, the open views), the
// parts of the picture that changed sent alone where they can be, the pace
// of a transition's steps, the title's note and the screenshots.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "imgui_impl_sdl.h"
#include "imgui_impl_sdlrenderer.h"
#include "platform/font_lookup.h"
#include "platform/png.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace quillo {
namespace {

uint64_t Micros() { return SDL_GetPerformanceCounter() * 1000000 / SDL_GetPerformanceFrequency(); }

}  // namespace

// Whether the window surface differs from what the texture holds; the
// texture's copy is brought up to date.
bool SdlPlatform::SurfaceChanged() {
  Impl& m = *impl_;
  if (m.shown_valid && m.shown == surface_.pixels) return false;
  m.shown = surface_.pixels;
  m.shown_valid = true;
  return true;
}

Rect SdlPlatform::ChangedRect() {
  Impl& m = *impl_;
  const int w = surface_.width, h = surface_.height;
  m.changed_bands.clear();
  if (!m.shown_valid || m.shown.size() != surface_.pixels.size()) {
    m.shown = surface_.pixels;
    m.shown_valid = true;
    m.changed_bands.push_back(Rect{0, 0, w, h});
    return Rect{0, 0, w, h};
  }
  Rect r{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const uint32_t* now = surface_.row(y);
    uint32_t* was = m.shown.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    if (std::memcmp(now, was, sizeof(uint32_t) * static_cast<size_t>(w)) == 0) continue;
    int left = 0, right = w;
    while (now[left] == was[left]) ++left;
    while (now[right - 1] == was[right - 1]) --right;
    std::memcpy(was + left, now + left, sizeof(uint32_t) * static_cast<size_t>(right - left));
    r = Rect{std::min(r.left, left), std::min(r.top, y), std::max(r.right, right), y + 1};
    // Changed rows next to each other make one band; a band ends at a row
    // that did not change.
    if (!m.changed_bands.empty() && m.changed_bands.back().bottom == y) {
      Rect& band = m.changed_bands.back();
      band = Rect{std::min(band.left, left), band.top, std::max(band.right, right), y + 1};
    } else {
      m.changed_bands.push_back(Rect{left, y, right, y + 1});
    }
  }
  return r.empty() ? Rect{} : r;
}

bool SdlPlatform::PresentPart(const Rect& changed) {
  Impl& m = *impl_;
  // The software renderer draws into the window's own surface, which still
  // holds the menu bar and the rest of the last frame: only the changed part
  // of the picture is copied and sent to the screen.
  if (!m.software || !m.framed || m.box || m.popup || m.settle > 0 || m.font.dirty() || !m.note.empty()) return false;
  if (!SharpTextUnaffected(changed)) return false;  // the whole frame, with the text over it
  int scale = m.game.w / kScreenWidth;
  if (scale < 1 || m.game.h != kScreenHeight * scale) return false;
  SDL_Rect src{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
  SDL_Rect dst{m.game.x + src.x * scale, m.game.y + src.y * scale, src.w * scale, src.h * scale};
  const uint32_t* first = surface_.row(src.y) + src.x;
  SDL_UpdateTexture(m.texture, &src, first, surface_.width * 4);
  SDL_RenderCopy(m.renderer, m.texture, &src, &dst);
  SDL_RenderFlush(m.renderer);  // the renderer batches its copies: they reach the surface first
  if (!SendBands(scale)) SDL_UpdateWindowSurfaceRects(m.window, &dst, 1);
  return true;
}

bool SdlPlatform::SendBands(int scale) {
  Impl& m = *impl_;
  if (!m.x11_send.ready()) return false;
  // Only the bands of rows that changed: a sprite low on the picture and a
  // mouth high on it go as two small parts, not as the rectangle round both.
  std::vector<SDL_Rect> parts;
  for (const Rect& band : m.changed_bands) {
    parts.push_back(SDL_Rect{m.game.x + band.left * scale, m.game.y + band.top * scale,
                             (band.right - band.left) * scale, (band.bottom - band.top) * scale});
  }
  return m.x11_send.Send(m.window, parts.data(), static_cast<int>(parts.size()));
}

void SdlPlatform::Render(bool upload) {
  Impl& m = *impl_;
  if (!m.renderer || !m.imgui_ready) return;
  if (m.options.verbose && !m.font_said) {
    // Said once the settings have chosen the font, with the first picture.
    m.font_said = true;
    std::cerr << FontLine(CurrentFont()) << "\n";
  }
  if (m.font.dirty()) {
    m.font.Build();
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_CreateFontsTexture();
  }
  if (m.history) {
    // The history stands over the dimmed picture: drawn anew every frame it is open.
    m.history->view.Draw(surface_, m.overlay, glyphs(), m.history_font);
    SDL_UpdateTexture(m.texture, nullptr, m.overlay.pixels.data(), m.overlay.width * 4);
    m.shown_valid = false;
  } else {
    UploadPicture(upload);
  }
  // Black around the picture; where the picture fills everything below the
  // menu bar (which draws its own background) nothing needs clearing.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  bool covered = m.game.x <= 0 && m.game.y <= m.menu_height && m.game.x + m.game.w >= w && m.game.y + m.game.h >= h;
  if (!covered) {
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    SDL_RenderClear(m.renderer);
  }
  DrawPicture();
  DrawSharpText();

  DrawUi();
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(m.renderer);
  m.framed = true;
  if (m.settle > 0) --m.settle;
  // While a menu is open it is drawn frame after frame, so it takes its
  // items' size at once and follows the pointer from title to title.
  if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) m.settle = std::max(m.settle, 1);
}

// The menu bar, the note, the auto-advance mark and the open views, drawn
// with Dear ImGui.
void SdlPlatform::DrawUi() {
  Impl& m = *impl_;
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  if (m.pointer_known) ImGui::GetIO().MousePos = m.pointer;
  ImGui::NewFrame();
  bool modal = modal_depth_ > 0;
  UpdateMenuBarHiding();  // a menu closed below the bar
  bool bar = m.MenuBarShown();
  if (bar) {
    // The menu bar is there but cannot be used while a dialog is open.
    ImGui::BeginDisabled(modal);
    std::optional<uint32_t> chosen = DrawMenuBar(window_spec().menu, m.close_menu);
    m.close_menu = false;
    ImGui::EndDisabled();
    if (chosen && !modal) PostInput(Message{MsgKind::Command, *chosen, 0});
  }
  if (!m.note.empty()) {
    // In the menu bar's right end, or without one over the picture's corner.
    ImVec2 at = bar ? ImVec2(static_cast<float>(m.game.x + m.game.w), 0.0f)
                    : ImVec2(static_cast<float>(m.game.x + m.game.w), static_cast<float>(m.game.y));
    DrawNote(m.note, at, bar ? static_cast<float>(m.menu_height) : 0.0f);
  }
  if (m.auto_mark && !m.history) {
    DrawAutoAdvanceMark(ImVec2(static_cast<float>(m.game.x), static_cast<float>(m.game.y)),
                        ImVec2(static_cast<float>(m.game.x + m.game.w), static_cast<float>(m.game.y + m.game.h)));
  }
  if (m.skip_mark && !m.history) {
    DrawSkipMark(ImVec2(static_cast<float>(m.game.x), static_cast<float>(m.game.y)),
                 ImVec2(static_cast<float>(m.game.x + m.game.w), static_cast<float>(m.game.y + m.game.h)));
  }
  if (m.settings_ui) DrawSettings(*m.settings_ui);
  if (m.slots_ui) DrawSlots();
  if (m.box) DrawMessageBox(*m.box);
  if (m.popup) DrawPopup(*m.popup);
  SayReachedItem();
}

void SdlPlatform::PresentIfChanged() {
  Impl& m = *impl_;
  if (m.settle > 0) {
    Render(SurfaceChanged());
    return;
  }
  Rect changed = ChangedRect();
  if (!changed.empty() && !PresentPart(changed)) Render(true);
}

void SdlPlatform::Present() {
  Impl& m = *impl_;
  if (m.software && m.framed && !m.box && !m.popup && !m.history && !m.settings_ui && !m.slots_ui && !m.auto_mark &&
      !m.skip_mark && m.note.empty() && m.settle == 0 && !m.font.dirty()) {
    // A transition's step: only the picture changes. The software renderer's
    // surface still holds the menu bar as last drawn (no input reaches it
    // while a step runs), so the picture alone is copied and shown.
    UploadPicture(true);
    DrawPicture();
    DrawSharpText();
    SDL_RenderPresent(m.renderer);
  } else {
    Render(true);
  }
  m.shown_valid = false;
  impl_->last_present = Micros();
}

bool SdlPlatform::CloseComing() {
  Impl& m = *impl_;
  if (TakeCloseSignal()) return true;
  uint64_t now = Micros();
  if (now < m.close_checked + kCloseCheckMicros) return false;
  m.close_checked = now;
  // The events stay queued for the loop; only a close among them is looked for.
  SDL_PumpEvents();
  SDL_Event events[64];
  int quits = SDL_PeepEvents(events, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT);
  int n = quits > 0 ? 0 : SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  bool close = quits > 0;
  // A close button that asks first waits in the queue until the step is done.
  bool button_closes = !CloseButtonAsks() || modal_depth_ > 0;
  for (int i = 0; i < n && !close; ++i) close = button_closes && events[i].window.event == SDL_WINDOWEVENT_CLOSE;
  if (close) RequestClose();
  return closing();
}

void SdlPlatform::PresentAndPace(uint32_t micros) {
  Impl& m = *impl_;
  // Once a close request has come, the rest of a transition goes by at once.
  if (CloseComing()) return;
  uint64_t now = Micros();
  // A step long after the previous one starts a new transition.
  if (now > m.pace_last + 50000 || m.pace_target < now - 100000) m.pace_target = now;
  m.pace_target += micros;
  if (now >= m.last_present + 16000) {  // about sixty pictures a second
    Present();
    trace_.Flush();
  }
  now = Micros();
  // The step's wait, in short slices that each look for a close request.
  uint64_t wait = m.pace_target > now ? (m.pace_target - now) / 1000 : 0;
  while (wait > 0 && !CloseComing()) {
    uint32_t slice = static_cast<uint32_t>(std::min<uint64_t>(wait, kWaitSliceMillis));
    SDL_Delay(slice);
    wait -= slice;
  }
  m.pace_last = Micros();
}

void SdlPlatform::SetScreenshotPrefix(std::string prefix) { impl_->screenshot_prefix = std::move(prefix); }

void SdlPlatform::SetTitleNote(const std::string& note, uint64_t ms) {
  Impl& m = *impl_;
  if (!m.window) return;
  std::string title = note.empty() ? m.title : m.title + "  —  " + note;
  SDL_SetWindowTitle(m.window, title.c_str());
  m.title_note_until = note.empty() ? 0 : Now() + ms;
  // The window shows it too (drawn with the next frame, and taken away with
  // the one after it ends).
  m.font.Require(note);
  m.note = note;
  m.settle = std::max(m.settle, 1);
}

void SdlPlatform::SaveScreenshot(const Surface* picture) {
  Impl& m = *impl_;
  // The first free number, from where the last one left off.
  for (int tries = 0; tries < 1000; ++tries) {
    char name[32];
    std::snprintf(name, sizeof name, "quillo-%03d.png", ++m.screenshot_number % 1000);
    std::string path = m.screenshot_prefix + name;
    // Whatever stands at the name keeps it: a file, a folder, a named pipe,
    // a link even where it leads nowhere.
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::symlink_status(files_.Resolve(path), ec);
    if (status.type() != std::filesystem::file_type::not_found) continue;
    std::vector<uint8_t> png = EncodePng(picture ? *picture : surface_);
    bool ok = !png.empty() && ReplaceFile(path, png.data(), png.size()) == ReplaceResult::kReplaced;
    SetTitleNote(ok ? std::string("screenshot ") + name + " saved" : std::string("screenshot could not be saved"));
    return;
  }
}

}  // namespace quillo
