#include "shell/lifecycle.h"

#include <cstdio>
#include <string>

#include "resources/menu.h"
#include "resources/texts.h"
#include "script/dispatcher.h"
#include "script/labels.h"
#include "script/script_file.h"
#include "shell/bytes.h"
#include "shell/config.h"
#include "shell/diagnostics.h"
#include "sound/music.h"
#include "sound/wave.h"

namespace quillo {
namespace {

constexpr char kStartScript[] = "quill.plt";
constexpr uint32_t kWarning = mb::kOk | mb::kIconWarning;

// Whether the sound device plays 16-bit PCM: "dore.wav" plays and
// "keteimae.wav" (16-bit) does not. The outcome is not saved.
void FirstRunSoundCheck(Engine& e) {
  bool first = e.platform.PlayWave("dore.wav", snd::kAsync);
  bool second = e.platform.PlayWave("keteimae.wav", snd::kAsync);
  if (first && !second) {
    ShowMessage(e, texts::kPcmUnsupported, texts::kTitle, kWarning);
    e.shell.SoundOn = 0;
  }
}

// Stops a timer whose id is kept in `id`, with the warning when the platform refuses.
void KillNamedTimer(Engine& e, int32_t& id, const char* message) {
  if (id == 0) return;
  if (!e.platform.KillTimer(static_cast<uint32_t>(id))) ShowMessage(e, message, texts::kTitle, kWarning);
  id = 0;
}

}  // namespace

void ApplyCommandLine(Engine& e, std::string_view command_line) {
  ShellState& s = e.shell;
  if (!command_line.empty() && command_line[0] == '/') {
    CopyField(s.VoiceDir, command_line.substr(1));
    s.BaseDir[0] = '\0';
  } else {
    CopyField(s.BaseDir, command_line);
  }
}

void InitializeEngine(Engine& e) {
  e.shell.ScreenWidth = kScreenWidth;
  e.shell.ScreenHeight = kScreenHeight;
  if (!ReadConfig(e) && e.shell.SoundOn == 1) FirstRunSoundCheck(e);

  for (int32_t& f : e.flag.flags) f = 0;
  for (int32_t& f : e.flag.flags2) f = 0;
  for (int32_t& m : e.save.SlotMissing) m = 0;
  for (Surface& slot : e.graphics.hbmpBak) slot = Surface{};
  for (MepatiRecord& m : e.anim.Mepati) m = MepatiRecord{};
  CopyField(e.shell.KeyTrail, "     ");
  e.shell.EventBusy = 0;

  e.text.GameFont = e.platform.CreateFont(FontSpec{16, 8, 700, false, texts::kGameFontFace});
  e.text.CharSize = 16;
  e.flag.RandSeed = static_cast<uint32_t>(e.platform.CalendarSeconds());

  if (!OpenScriptFile(e, kStartScript)) {
    char text[64];
    std::snprintf(text, sizeof text, texts::kStartScriptCantOpenFmt, kStartScript);
    ShowMessage(e, text, texts::kTitle, mb::kOk | mb::kIconStop);
    e.platform.SendClose();
    return;
  }
  for (LabelEntry& entry : e.script.tagtbl) entry = LabelEntry{};
  e.script.tagcount = 0;
  for (char& c : e.sound.MusicName) c = '\0';
  BuildLabelTable(e);
  StartStepTimer(e, e.script.StepPeriod);
  e.platform.ShowArrowPointer();
  e.graphics.hbmp = Surface(kScreenWidth, kScreenHeight);

  e.platform.CheckMenuItem(e.shell.MusicOn ? cmd::kMusicOn : cmd::kMusicOff, true);
  e.platform.CheckMenuItem(e.shell.MsgWait ? cmd::kWaitOn : cmd::kWaitOff, true);
  for (ResumeRecord& r : e.anim.ResumeRecords) r.values[0] = 0xFFFF;
  for (uint32_t id = cmd::kSave1; id < cmd::kLoad1 + 5; ++id) e.platform.EnableMenuItem(id, false);
}

void ShutdownEngine(Engine& e) {
  if (e.shell.SoundOn == 1) StopWaveSound(e);
  if (e.sound.MusicOpen) CloseMusic(e);

  CloseScriptFile(e);
  if (e.shell.DebugLog != 0) e.platform.CloseTextFile(e.shell.DebugLog);
  e.shell.DebugLog = 0;

  if (e.script.ActiveTimer != 0) {
    char text[64];
    std::snprintf(text, sizeof text, texts::kTimerNotKilledFmt, static_cast<int>(e.script.ActiveTimer));
    KillNamedTimer(e, e.script.ActiveTimer, text);
  }
  KillNamedTimer(e, e.anim.KutipakuTimer, texts::kKutipakuNotKilled);
  KillNamedTimer(e, e.anim.OshaberiTimer, texts::kOshaberiNotKilled);
  KillNamedTimer(e, e.anim.LA_Timer, texts::kLaTimerNotKilled);
  KillNamedTimer(e, e.anim.Mepati[0].Timer, texts::kMepati0NotKilled);
  KillNamedTimer(e, e.anim.Mepati[1].Timer, texts::kMepati1NotKilled);
  KillNamedTimer(e, e.staff.SCROLLTIMER, texts::kScrollNotKilled);

  if (!WriteConfig(e)) {
    std::string path = std::string(FieldText(e.shell.BaseDir)) + kConfigName;
    std::string_view format(texts::kCantCreateFileFmt);
    size_t at = format.find("%s");
    std::string text = std::string(format.substr(0, at)) + path + std::string(format.substr(at + 2));
    ShowMessage(e, text, texts::kCaptionErrorBang, kWarning);
  }

  // The graphics objects, each only when it exists. Pictures in memory are
  // always freed, so the old "DeleteObject ... ABEND" messages never show.
  e.graphics.hGPal = false;
  e.graphics.hbmp = Surface{};
  for (Surface& slot : e.graphics.hbmpBak) slot = Surface{};

  if (e.text.GameFont != 0) e.platform.DeleteFont(e.text.GameFont);
  e.text.GameFont = 0;
  e.platform.ShowArrowPointer();
}

}  // namespace quillo
