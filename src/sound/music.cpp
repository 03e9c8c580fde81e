#include "sound/music.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/bytes.h"

namespace quillo {
namespace {

constexpr size_t kCommandSize = 256;

// A media command formatted into the 256-byte command buffer: a longer one
// is cut there.
void Send(Engine& e, const char* format, std::string_view a, std::string_view b = {}) {
  char command[kCommandSize];
  std::string first(a), second(b);
  std::snprintf(command, sizeof command, format, first.c_str(), second.c_str());
  e.platform.MediaCommand(command);
}

// "verb %s\%s": the current folder and a name.
void SendWithFolder(Engine& e, const char* format, std::string_view name) {
  Send(e, format, e.platform.CurrentDirectory(), name);
}

}  // namespace

void OpenMusic(Engine& e, std::string_view name) {
  SendWithFolder(e, "open %s\\%s", name);
  if (e.settings.MusicOn == 1) SendWithFolder(e, "play %s\\%s notify", name);
  e.sound.MusicOpen = 1;  // whatever the player made of it
}

void CloseMusic(Engine& e) {
  std::string name(FieldText(e.sound.MusicName));
  SendWithFolder(e, "stop %s\\%s", name);
  SendWithFolder(e, "close %s\\%s", name);
  e.sound.MusicOpen = 0;
  std::memset(e.sound.MusicName, 0, sizeof e.sound.MusicName);
}

void RestartMusic(Engine& e) {
  // A script command that stopped or replaced the music is still in the line
  // buffer when its notification comes: that one must not start it again.
  const char* line = e.script.LineBuf;
  if (e.sound.NotifyToSkip) {
    e.sound.NotifyToSkip = 0;
    return;
  }
  if (e.sound.MusicOpen != 1 || e.settings.MusicOn != 1) return;
  if (std::strncmp(line, "ChangeMusic", 11) == 0 || std::strncmp(line, "StopMusic", 9) == 0 ||
      std::strncmp(line, "PauseMusic", 10) == 0) {
    return;
  }
  std::string name(FieldText(e.sound.MusicName));
  SendWithFolder(e, "seek %s\\%s to start", name);
  SendWithFolder(e, "play %s\\%s notify", name);
}

void RestoreMusicName(Engine& e, std::string_view name) {
  CopyField(e.sound.MusicName, name);
  e.sound.MusicOpen = 0;
}

void ChangeMusic(Engine& e, const ScanResult& a) {
  std::string_view name = a.Word(0);
  if (name.size() >= kMusicNameSize) name = name.substr(0, kMusicNameSize - 1);
  if (name == FieldText(e.sound.MusicName)) return;  // the same music plays on
  if (e.sound.MusicOpen == 1) CloseMusic(e);
  OpenMusic(e, name);
  CopyField(e.sound.MusicName, name);
}

void StopMusic(Engine& e, const ScanResult&) {
  if (e.sound.MusicOpen == 1) CloseMusic(e);
}

void PauseMusic(Engine& e, const ScanResult&) {
  if (e.settings.MusicOn != 1) return;
  Send(e, "stop %s", FieldText(e.sound.MusicName));
  e.settings.MusicOn = 0;
}

void ContMusic(Engine& e, const ScanResult&) {
  if (e.settings.MusicOn != 0) return;
  Send(e, "play %s notify", FieldText(e.sound.MusicName));
  e.settings.MusicOn = 1;
}

}  // namespace quillo
