// Input: the events of the window, the keyboard, the mouse and the game
// controllers, each routed to the open view (the message box, the settings
// panel, a pop-up or drop-down menu, the text history) or else to the game,
// and the wait for the next event.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "imgui_impl_sdl.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace quillo {

bool SdlPlatform::Impl::MenuOpen() const { return imgui_ready && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId); }

void SdlPlatform::HandleEvent(const SDL_Event& ev) {
  Impl& m = *impl_;
  if (m.imgui_ready) ImGui_ImplSDL2_ProcessEvent(&ev);
  if (HandleOwnEvent(ev)) return;
  if (ev.type >= SDL_CONTROLLERAXISMOTION && ev.type <= SDL_CONTROLLERDEVICEREMAPPED) {
    HandleControllerEvent(ev);
    return;
  }
  if (m.history && (ev.type == SDL_MOUSEMOTION || ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP ||
                    ev.type == SDL_MOUSEWHEEL)) {
    HistoryPointer(ev);
    return;
  }
  switch (ev.type) {
    // A close request ends any dialog that is open; the close follows.
    case SDL_QUIT: RequestClose(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(ev); break;
    case SDL_MOUSEMOTION: HandleMouseMotion(ev); break;
    case SDL_MOUSEWHEEL: HandleMouseWheel(ev); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(ev); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(ev); break;
    default: break;
  }
}

bool SdlPlatform::HandleOwnEvent(const SDL_Event& ev) {
  Impl& m = *impl_;
  if (ev.type == m.signal_event) {
    TakeCloseSignal();
  } else if (ev.type == m.music_event) {
    if (std::optional<std::string> key = m.audio->Finished(static_cast<uint32_t>(ev.user.code))) MusicEnded(*key);
  } else if (ev.type == m.raise_event) {
    // Only a minimised window is restored: a maximised one, or its size,
    // stays as the player left it.
    if (SDL_GetWindowFlags(m.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m.window);
    SDL_RaiseWindow(m.window);
    Note("Raise", {});
  } else if (ev.type == m.device_event) {
    // A device appeared: it is looked for over the next moments, while the
    // system sets it up.
    m.hotplug_until = Now() + kHotplugMillis;
  } else if (ev.type == m.reload_event) {
    PostInput(Message{MsgKind::Reload, 0, 0});
  } else {
    return false;
  }
  return true;
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& ev) {
  switch (ev.window.event) {
    case SDL_WINDOWEVENT_CLOSE: CloseButtonPressed(modal_depth_ > 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: PostInput(Message{MsgKind::SetFocus, 0, 0}); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: PostInput(Message{MsgKind::KillFocus, 0, 0}); break;
    case SDL_WINDOWEVENT_MOVED: PostInput(Message{MsgKind::Move, 0, 0}); break;
    case SDL_WINDOWEVENT_LEAVE:
      impl_->pointer_known = false;
      UpdateMenuBarHiding();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: Layout(); break;
    default: break;
  }
}

// Whether the menus or a dialog take the mouse rather than the game.
bool SdlPlatform::UiWantsMouse() const {
  const Impl& m = *impl_;
  return m.imgui_ready && (ImGui::GetIO().WantCaptureMouse || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
}

void SdlPlatform::HandleMouseMotion(const SDL_Event& ev) {
  Impl& m = *impl_;
  bool modal = modal_depth_ > 0;
  bool ui_wants_mouse = UiWantsMouse();
  m.pointer_known = true;
  m.pointer = ImVec2(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
  UpdateMenuBarHiding();
  bool over_menu = m.MenuBarShown() && ev.motion.y < m.menu_height;
  if (over_menu || ui_wants_mouse || modal) m.settle = kSettleFrames;
  int x, y;
  if (!modal && !ui_wants_mouse && ToClient(ev.motion.x, ev.motion.y, x, y)) {
    PostInput(Message{MsgKind::MouseMove, 0, PackPoint(x, y)});
  }
  UpdateSystemPointer();
}

void SdlPlatform::HandleMouseWheel(const SDL_Event& ev) {
  int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
  // On the save and load screen the wheel turns its pages.
  if (impl_->slots_ui && notches != 0 && !impl_->box) {
    impl_->slots_ui->view.Press(notches > 0 ? SlotView::Key::kPageUp : SlotView::Key::kPageDown);
    return;
  }
  int x, y, wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  if (notches == 0 || modal_depth_ > 0 || UiWantsMouse() || !ToClient(wx, wy, x, y)) return;
  PostInput(Message{MsgKind::MouseWheel, static_cast<uint32_t>(notches), PackPoint(x, y)});
}

void SdlPlatform::HandleMouseButton(const SDL_Event& ev) {
  Impl& m = *impl_;
  m.settle = kSettleFrames;
  m.pointer_known = true;
  m.pointer = ImVec2(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
  int x, y;
  if (modal_depth_ > 0 || UiWantsMouse() || !ToClient(ev.button.x, ev.button.y, x, y)) return;
  bool down = ev.type == SDL_MOUSEBUTTONDOWN;
  if (ev.button.button == SDL_BUTTON_LEFT) {
    PostInput(Message{down ? MsgKind::LButtonDown : MsgKind::LButtonUp, down ? 1u : 0u, PackPoint(x, y)});
  } else if (ev.button.button == SDL_BUTTON_RIGHT) {
    PostInput(Message{down ? MsgKind::RButtonDown : MsgKind::RButtonUp, down ? 2u : 0u, PackPoint(x, y)});
  }
}

// ---- keys: the window's own first, then the open view's

void SdlPlatform::HandleKey(const SDL_Event& ev) {
  KeyView view = KeyViewFor(ev);
  if (view != KeyView::kHistory && WindowKey(ev)) return;
  impl_->settle = kSettleFrames;
  switch (view) {
    case KeyView::kHistory: HistoryKey(ev); break;
    case KeyView::kMessageBox: MessageBoxKey(ev); break;
    case KeyView::kSettings: SettingsKey(ev); break;
    case KeyView::kSlots: SlotsKey(ev); break;
    case KeyView::kPopup: PopupKey(ev); break;
    case KeyView::kGame: GameKey(ev); break;
  }
}

// The one place that says which open view a key goes to. The history takes
// every key pressed but the window's own (F11, F12, Enter: full screen and
// the screenshot work over it); a menu takes the release of the Esc that
// closed it.
SdlPlatform::KeyView SdlPlatform::KeyViewFor(const SDL_Event& ev) const {
  const Impl& m = *impl_;
  SDL_Keycode key = ev.key.keysym.sym;
  bool down = ev.type == SDL_KEYDOWN;
  if (m.history && down && key != SDLK_F11 && key != SDLK_F12 && key != SDLK_RETURN) return KeyView::kHistory;
  if (m.box) return KeyView::kMessageBox;
  if (m.settings_ui) return KeyView::kSettings;
  if (m.slots_ui) return KeyView::kSlots;
  if (m.popup || m.MenuOpen() || (key == SDLK_ESCAPE && !down && m.swallow_esc_up)) return KeyView::kPopup;
  return KeyView::kGame;
}

// F11 or Alt+Enter switches full screen, F12 saves a screenshot, over
// anything that is open.
bool SdlPlatform::WindowKey(const SDL_Event& ev) {
  bool press = ev.type == SDL_KEYDOWN && !ev.key.repeat;
  SDL_Keycode key = ev.key.keysym.sym;
  bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    if (press) ToggleFullscreen();
    return true;
  }
  if (key == SDLK_F12) {
    // With Shift: the picture at the window's size, as the window shows it.
    if (press && (ev.key.keysym.mod & KMOD_SHIFT)) {
      SaveWindowScreenshot();
    } else if (press) {
      SaveScreenshot();
    }
    return true;
  }
  return false;
}

void SdlPlatform::HistoryKey(const SDL_Event& ev) {
  if (ev.key.keysym.sym != SDLK_ESCAPE || ev.key.repeat) return;
  impl_->history->closed = true;
  impl_->history->how = "esc";
  SwallowRelease(MsgKind::KeyUp, 0x1B);
}

void SdlPlatform::MessageBoxKey(const SDL_Event& ev) {
  if (ev.type == SDL_KEYDOWN) AnswerMessageBoxKey(*impl_->box, ev.key.keysym.sym);
}

// Esc or F1 again closes the panel; its release goes no further.
void SdlPlatform::SettingsKey(const SDL_Event& ev) {
  SDL_Keycode key = ev.key.keysym.sym;
  if (ev.type != SDL_KEYDOWN || (key != SDLK_ESCAPE && key != SDLK_F1)) return;
  impl_->settings_ui->close = true;
  SwallowRelease(MsgKind::KeyUp, key == SDLK_ESCAPE ? 0x1B : 0x70);
}

// Esc closes an open pop-up menu or drop-down and goes no further, its
// release included; other keys go nowhere while one is open.
void SdlPlatform::PopupKey(const SDL_Event& ev) {
  Impl& m = *impl_;
  if (ev.key.keysym.sym != SDLK_ESCAPE) return;
  if (ev.type != SDL_KEYDOWN) {
    m.swallow_esc_up = false;
    return;
  }
  if (m.popup)
    m.popup->close = true;
  else
    m.close_menu = true;
  m.swallow_esc_up = true;
}

void SdlPlatform::GameKey(const SDL_Event& ev) {
  if (modal_depth_ > 0) return;
  bool down = ev.type == SDL_KEYDOWN;
  uint32_t vk = VirtualKeyFor(ev.key.keysym.sym);
  if (vk == 0) return;
  // A held key's repeats arrive as further key downs.
  PostInput(
      Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, vk, down ? (ev.key.repeat ? 0x40000001u : 1u) : 0xC0000001u});
  // Shift+R (still the letter R to the engine, as every letter was) reads
  // the game's changed files again.
  SDL_Keymod mod = static_cast<SDL_Keymod>(ev.key.keysym.mod);
  if (down && !ev.key.repeat && ev.key.keysym.sym == SDLK_r && (mod & KMOD_SHIFT) && !(mod & (KMOD_CTRL | KMOD_ALT)))
    PostInput(Message{MsgKind::Reload, 0, 0});
}

// The text history's mouse while it is open.
void SdlPlatform::HistoryPointer(const SDL_Event& ev) {
  Impl& m = *impl_;
  HistoryUi& ui = *m.history;
  m.settle = kSettleFrames;
  auto close = [&](const char* how) {
    ui.closed = true;
    ui.how = how;
  };
  HistoryView::Result r;
  int x = 0, y = 0;
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      m.pointer_known = true;
      m.pointer = ImVec2(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      if (ToClient(ev.motion.x, ev.motion.y, x, y))
        ui.view.Hover(x, y);
      else
        ui.view.Hover(-1, -1);
      return;
    case SDL_MOUSEWHEEL: {
      int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
      r = ui.view.Wheel(notches);
      if (r.outcome == HistoryView::Outcome::kClose) close("wheel");
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT) {
        // Outside the picture is outside the panel.
        if (!ToClient(ev.button.x, ev.button.y, x, y)) x = y = -1;
        r = ui.view.Click(x, y);
        if (r.outcome == HistoryView::Outcome::kClose) {
          close("click");
          SwallowRelease(MsgKind::LButtonUp);
        } else if (r.outcome == HistoryView::Outcome::kPlayVoice) {
          PlayWave(r.voice, snd::kAsync | snd::kVoice);
        } else if (r.outcome == HistoryView::Outcome::kReturn) {
          ui.chosen = static_cast<size_t>(r.page);
          close("return");
          SwallowRelease(MsgKind::LButtonUp);
        }
      } else if (ev.button.button == SDL_BUTTON_RIGHT) {
        close("rbutton");
        SwallowRelease(MsgKind::RButtonUp);
      }
      return;
    default: return;
  }
}

// ---- the wait

void SdlPlatform::WaitForEvents() {
  Impl& m = *impl_;
  uint64_t now = Now();
  if (m.title_note_until && now >= m.title_note_until) SetTitleNote("");
  // The wait ends at the earliest deadline: a timer, the end of a MIDI
  // piece, the title's note, or the next frame while menus settle.
  int timeout = -1;  // none: until an event comes
  auto wake_at = [&](uint64_t at) {
    int left = at <= now ? 0 : static_cast<int>(std::min<uint64_t>(at - now, INT_MAX));
    timeout = timeout < 0 ? left : std::min(timeout, left);
  };
  if (std::optional<uint64_t> next = NextTick()) wake_at(*next);
  if (std::optional<uint64_t> end = m.audio->NextEnd()) wake_at(*end);
  if (m.title_note_until) wake_at(m.title_note_until);
  if (m.settle > 0) wake_at(now + 16);
  if (std::optional<int> period = ControllerPeriod()) wake_at(now + static_cast<uint64_t>(*period));
  if (timeout != 0) m.audio->Settle();  // nothing to play until the next event: the device rests
  trace_.Flush();                       // the trace is read while the program runs
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, timeout)) {
    HandleEvent(ev);
    while (SDL_PollEvent(&ev)) HandleEvent(ev);
  }
  if (UpdateControllers()) {
    while (SDL_PollEvent(&ev)) HandleEvent(ev);
  }
  MoveWithController();
  CheckMusicEnd();
}

// ---- game controllers

std::optional<int> SdlPlatform::ControllerPeriod() const {
  const Impl& m = *impl_;
  if (!m.controllers_ready) return std::nullopt;
  bool moving = m.stick_x != 0 || m.stick_y != 0 || m.dpad[0] || m.dpad[1] || m.dpad[2] || m.dpad[3];
  if (!m.controllers.empty()) return moving ? kControllerMovingMillis : kControllerMillis;
  if (m.hotplug_until > Now()) return 100;
  return std::nullopt;
}

bool SdlPlatform::UpdateControllers() {
  Impl& m = *impl_;
  if (!ControllerPeriod()) return false;
  SDL_GameControllerUpdate();
  uint64_t now = Now();
  if (m.trigger_held && now >= m.ctrl_repeat_at && modal_depth_ == 0) {
    // A held trigger repeats as a held key does.
    PostInput(Message{MsgKind::KeyDown, 0x11, 0x40000001u});
    m.ctrl_repeat_at = now + kCtrlRepeatMillis;
  }
  // A held d-pad button repeats as a held key does.
  if (m.dpad_last >= 0 && m.dpad[m.dpad_last] && now >= m.dpad_repeat_at && modal_depth_ == 0) {
    PostInput(Message{MsgKind::KeyDown, DpadKey(m.dpad_last), 0x40000001u});
    m.dpad_repeat_at = now + kDpadRepeatMillis;
  }
  return true;
}

void SdlPlatform::PushMouseButton(uint8_t button, bool down) {
  SDL_Event ev{};
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.windowID = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
  ev.button.button = button;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = x;
  ev.button.y = y;
  SDL_PushEvent(&ev);
}

void SdlPlatform::PushKey(int32_t key, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.windowID = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = key;
  ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&ev);
}

void SdlPlatform::PushWheel(int notches) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEWHEEL;
  ev.wheel.windowID = impl_->window ? SDL_GetWindowID(impl_->window) : 0;
  ev.wheel.y = notches;
  ev.wheel.preciseY = static_cast<float>(notches);
  ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&ev);
}

void SdlPlatform::HandleControllerEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: ControllerAdded(ev); break;
    case SDL_CONTROLLERDEVICEREMOVED: ControllerRemoved(ev); break;
    case SDL_CONTROLLERAXISMOTION: ControllerAxis(ev); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: ControllerButton(ev); break;
    default: break;
  }
}

void SdlPlatform::ControllerAdded(const SDL_Event& ev) {
  Impl& m = *impl_;
  SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
  if (!c) return;
  int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (m.controllers.count(id)) {
    SDL_GameControllerClose(c);
    return;
  }
  m.controllers[id] = c;
  const char* name = SDL_GameControllerName(c);
  Note("Controller", {Bool("connected", true), Utf8("name", name ? name : "")});
}

void SdlPlatform::ControllerRemoved(const SDL_Event& ev) {
  Impl& m = *impl_;
  auto it = m.controllers.find(ev.cdevice.which);
  if (it == m.controllers.end()) return;
  SDL_GameControllerClose(it->second);
  m.controllers.erase(it);
  Note("Controller", {Bool("connected", false)});
  // Whatever it held is let go.
  m.stick_x = m.stick_y = 0;
  for (bool& d : m.dpad) d = false;
  if (m.trigger_held) PostInput(Message{MsgKind::KeyUp, 0x11, 0xC0000001u});
  m.trigger_held = false;
  if (m.left_trigger_held) PostInput(Message{MsgKind::KeyUp, vk::kGamepadLeftTrigger, 0xC0000001u});
  m.left_trigger_held = false;
}

void SdlPlatform::ControllerAxis(const SDL_Event& ev) {
  Impl& m = *impl_;
  int v = ev.caxis.value;
  auto dead = [](int value) { return std::abs(value) < kStickDeadZone ? 0 : value; };
  if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m.stick_x = dead(v);
  if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) m.stick_y = dead(v);
  if (ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    // Held, the right trigger is Ctrl: the pages skip.
    if (!m.trigger_held && v >= kTriggerDown) {
      m.trigger_held = true;
      m.ctrl_repeat_at = Now() + kCtrlRepeatMillis * 3;
      PostInput(Message{MsgKind::KeyDown, 0x11, 1});
    } else if (m.trigger_held && v <= kTriggerUp) {
      m.trigger_held = false;
      PostInput(Message{MsgKind::KeyUp, 0x11, 0xC0000001u});
    }
  }
  if (ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
    // The left trigger comes as a key of its own, down while it is held.
    if (!m.left_trigger_held && v >= kTriggerDown) {
      m.left_trigger_held = true;
      PostInput(Message{MsgKind::KeyDown, vk::kGamepadLeftTrigger, 1});
    } else if (m.left_trigger_held && v <= kTriggerUp) {
      m.left_trigger_held = false;
      PostInput(Message{MsgKind::KeyUp, vk::kGamepadLeftTrigger, 0xC0000001u});
    }
  }
}

void SdlPlatform::ControllerButton(const SDL_Event& ev) {
  Impl& m = *impl_;
  bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
  bool modal = modal_depth_ > 0;
  m.settle = kSettleFrames;
  if (m.slots_ui && !m.box) {
    SlotsButton(ev);
    return;
  }
  switch (ev.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A:
      if (m.box) {
        if (down) AnswerMessageBoxKey(*m.box, SDLK_RETURN);
      } else {
        PushMouseButton(SDL_BUTTON_LEFT, down);
      }
      break;
    case SDL_CONTROLLER_BUTTON_B:
      if (m.box) {
        if (down) AnswerMessageBoxKey(*m.box, SDLK_ESCAPE);
      } else {
        PushKey(SDLK_ESCAPE, down);
      }
      break;
    case SDL_CONTROLLER_BUTTON_START:
      if (down && !modal && !(m.imgui_ready && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))) {
        Point p = PointerPos();
        PostInput(Message{MsgKind::RButtonDown, 2, PackPoint(p.x, p.y)});
      }
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      if (m.settings_ui) {
        if (down) m.settings_ui->settings.auto_advance = !m.settings_ui->settings.auto_advance;
      } else if (!modal) {
        PostInput(Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, vk::kGamepadY, down ? 1u : 0xC0000001u});
      }
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      if (!modal)
        PostInput(Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, vk::kGamepadView, down ? 1u : 0xC0000001u});
      break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      if (down) PushWheel(1);
      break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      if (down) PushWheel(-1);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: DpadButton(0, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: DpadButton(1, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: DpadButton(2, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: DpadButton(3, down); break;
    default: break;
  }
}

// The d-pad glides the pointer and comes to the game as keys of its own
// too, which step from entry to entry where a screen has entries; in a
// message box it moves the box's focus.
void SdlPlatform::DpadButton(int i, bool down) {
  Impl& m = *impl_;
  static constexpr int32_t kArrows[4] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
  if (m.box) {
    if (down) AnswerMessageBoxKey(*m.box, kArrows[i]);
    return;
  }
  // A first press (after all were let go, or the controller was unplugged)
  // glides again until the program places the pointer.
  bool held = m.dpad[0] || m.dpad[1] || m.dpad[2] || m.dpad[3];
  m.dpad[i] = down;
  if (!held) m.dpad_pinned = false;
  if (down) {
    m.dpad_last = i;
    m.dpad_repeat_at = Now() + kDpadRepeatDelayMillis;
  } else if (m.dpad_last == i) {
    m.dpad_last = -1;
  }
  if (modal_depth_ == 0)
    PostInput(Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, DpadKey(i), down ? 1u : 0xC0000001u});
}

uint32_t SdlPlatform::DpadKey(int i) {
  static constexpr uint32_t kKeys[4] = {vk::kGamepadDpadUp, vk::kGamepadDpadDown, vk::kGamepadDpadLeft,
                                        vk::kGamepadDpadRight};
  return kKeys[i];
}

// The stick moves the pointer faster the further it leans; the d-pad at an
// even pace. Both in proportion to the picture's size on the screen, so the
// pointer crosses it in the same time at any scale.
void SdlPlatform::MoveWithController() {
  Impl& m = *impl_;
  if (!m.window) return;
  uint64_t now = Now();
  // A first step after a pause counts as one frame's.
  double dt = std::min<double>(static_cast<double>(now - m.move_last), 33.0) / 1000.0;
  m.move_last = now;
  double vx = 0, vy = 0;
  auto lean = [](int v) {
    double f = (std::abs(v) - kStickDeadZone) / static_cast<double>(32767 - kStickDeadZone);
    f = std::clamp(f, 0.0, 1.0);
    return (v < 0 ? -1 : 1) * f * f;  // fine near the middle
  };
  if (m.stick_x) vx += lean(m.stick_x) * kStickSpeed;
  if (m.stick_y) vy += lean(m.stick_y) * kStickSpeed;
  if (!m.dpad_pinned) {
    vy += ((m.dpad[1] ? 1 : 0) - (m.dpad[0] ? 1 : 0)) * kPadSpeed;
    vx += ((m.dpad[3] ? 1 : 0) - (m.dpad[2] ? 1 : 0)) * kPadSpeed;
  }
  if (vx == 0 && vy == 0) {
    m.move_fx = m.move_fy = 0;
    m.moving = false;
    return;
  }
  if (!m.moving) {
    SDL_GetMouseState(&m.move_x, &m.move_y);
    m.moving = true;
  }
  double pixels = m.game.h > 0 ? m.game.h : kScreenHeight;
  m.move_fx += vx * pixels * dt;
  m.move_fy += vy * pixels * dt;
  int dx = static_cast<int>(m.move_fx), dy = static_cast<int>(m.move_fy);
  if (dx == 0 && dy == 0) return;
  m.move_fx -= dx;
  m.move_fy -= dy;
  int w = 0, h = 0;
  SDL_GetWindowSize(m.window, &w, &h);
  m.move_x = std::clamp(m.move_x + dx, 0, std::max(w - 1, 0));
  m.move_y = std::clamp(m.move_y + dy, 0, std::max(h - 1, 0));
  SDL_WarpMouseInWindow(m.window, m.move_x, m.move_y);
}

void SdlPlatform::CheckMusicEnd() {
  if (std::optional<std::string> key = impl_->audio->EndDue(Now())) MusicEnded(*key);
}

}  // namespace quillo
