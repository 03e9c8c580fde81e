/*
 * Settles the player's folders, brings the engine up and takes it down again. The folders must be
 * set before start-up, since the settings file is found through BaseDir. Start-up goes from stored
 * settings through cleared game state to the start script, and ends early if that script cannot be
 * opened. Shut-down stops sound and timers and writes the read marks and configuration before it
 * frees the graphics.
 */
#include "shell/lifecycle.h"

#include <cstdio>
#include <string>

#include "anim/start_stop.h"
#include "core/bytes.h"
#include "core/debug_log.h"
#include "core/diagnostics.h"
#include "core/menu_bar.h"
#include "core/random.h"
#include "graphics/start_stop.h"
#include "message/start_stop.h"
#include "message/text_display.h"
#include "reader/dispatcher.h"
#include "reader/labels.h"
#include "reader/script_file.h"
#include "reader/step_timer.h"
#include "reading/read_marks.h"
#include "resources/menu.h"
#include "resources/texts.h"
#include "save/save_slots.h"
#include "screens/click_wait.h"
#include "screens/pointer.h"
#include "screens/staff_roll.h"
#include "script/commands.h"
#include "shell/config.h"
#include "shell/player_settings.h"
#include "sound/start_stop.h"

namespace quillo {
namespace {

constexpr uint32_t kWarning = mb::kOk | mb::kIconWarning;

// Whether the sound device plays 16-bit PCM: "dore.wav" plays and
// "keteimae.wav" (16-bit) does not. The outcome is not saved.
void FirstRunSoundCheck(Engine& e) {
  bool first = e.platform.PlayWave("dore.wav", snd::kAsync);
  bool second = e.platform.PlayWave("keteimae.wav", snd::kAsync);
  // Only this mix points to the 16-bit format; if both fail, SoundOn stays as it was.
  if (first && !second) {
    ShowMessage(e, texts::kPcmUnsupported, texts::kTitle, kWarning);
    e.settings.SoundOn = 0;
  }
}

}  // namespace

bool NamesFolderPrefix(std::string_view command_line) { return !command_line.empty() && command_line[0] != '/'; }

void ApplyCommandLine(Engine& e, std::string_view command_line, std::string_view base_dir) {
  Settings& s = e.settings;
  if (!command_line.empty() && command_line[0] == '/') {
    // "/voice" gives VoiceDir "voice"; the other branch leaves VoiceDir untouched.
    CopyField(s.VoiceDir, command_line.substr(1));
    s.BaseDir[0] = '\0';
  } else {
    CopyField(s.BaseDir, command_line);
  }
  if (!base_dir.empty()) CopyField(s.BaseDir, base_dir);
  e.platform.SetPlayerFolders({std::string(FieldText(s.BaseDir)), std::string(FieldText(s.VoiceDir))});
}

void InitializeEngine(Engine& e) {
  InstallCommands(e, ScriptCommands());
  e.settings.ScreenWidth = kScreenWidth;
  e.settings.ScreenHeight = kScreenHeight;
  // The sound check runs only when ReadConfig returns false, so a configuration that was read
  // keeps its own SoundOn.
  if (!ReadConfig(e) && e.settings.SoundOn == 1) FirstRunSoundCheck(e);
  LoadPlayerSettings(e);
  LoadReadMarks(e);

  for (int32_t& f : e.flag.flags) f = 0;
  for (int32_t& f : e.flag.flags2) f = 0;
  ClearSlotMarks(e);
  ClearPictureSlots(e);
  ClearBlinks(e);
  // Five blanks fill the trail that each typed letter shifts left by one, so the first letter
  // typed leaves four blanks before it.
  CopyField(e.shell.KeyTrail, "     ");
  e.shell.EventBusy = 0;

  CreateGameFont(e);
  // Two starts within the same second get the same seed.
  SeedRandom(e, static_cast<uint32_t>(e.platform.CalendarSeconds()));

  if (!OpenScriptFile(e, kStartScript)) {
    char text[64];
    std::snprintf(text, sizeof text, texts::kStartScriptCantOpenFmt, kStartScript);
    ShowMessage(e, text, texts::kTitle, mb::kOk | mb::kIconStop);
    CloseAfterFatalMessage(e);
    // Leaves before the step timer is started and the back buffer is created.
    return;
  }
  ClearLabelTable(e);
  ForgetMusicName(e);
  // Needs the start script open and the old labels cleared, and comes before the timer that steps
  // the script.
  BuildLabelTable(e);
  StartStepTimer(e, e.script.StepPeriod);
  e.platform.ShowArrowPointer();
  CreateBackBuffer(e);

  CheckMenuBarItem(e, e.settings.MusicOn ? cmd::kMusicOn : cmd::kMusicOff, true);
  CheckMenuBarItem(e, e.settings.MsgWait ? cmd::kWaitOn : cmd::kWaitOff, true);
  ResetResumeRecords(e);
  // Saving and loading start out disabled; ApplyWarp enables loading again for a game it starts,
  // so it has to run after this.
  EnableSaveItems(e, false);
  EnableLoadItems(e, false);
}

void ShutdownEngine(Engine& e) {
  ShutdownSound(e);

  CloseScriptFile(e);
  CloseDebugLog(e);

  KillStepTimerAtShutdown(e);
  KillAnimationTimersAtShutdown(e);
  KillStaffRollTimerAtShutdown(e);
  KillPointerTimersAtShutdown(e);
  KillAutoAdvanceTimerAtShutdown(e);
  WriteReadMarks(e);
  KillTextRevealTimerAtShutdown(e);

  if (!WriteConfig(e)) {
    std::string path = std::string(FieldText(e.settings.BaseDir)) + kConfigName;
    std::string_view format(texts::kCantCreateFileFmt);
    // The path is spliced in where "%s" stands, whatever its length; the 2 skips those two
    // characters. The text must contain "%s".
    size_t at = format.find("%s");
    std::string text = std::string(format.substr(0, at)) + path + std::string(format.substr(at + 2));
    ShowMessage(e, text, texts::kCaptionErrorBang, kWarning);
  }

  FreeGraphics(e);
  DeleteGameFont(e);
  e.platform.ShowArrowPointer();
}

}  // namespace quillo
