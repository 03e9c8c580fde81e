#pragma once
// Music and wave sounds on SDL_mixer. The audio device opens at the first
// sound (so a game without sound never wakes the audio thread); without a
// device SDL's dummy driver stands in. MIDI plays through FluidSynth with a
// General MIDI soundfont.

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace quillo {

class FileStore;

// A soundfont that FluidSynth can load: a regular file with a SoundFont or
// DLS header that loads (tried with the synthesiser's messages kept quiet).
// Empty when it can; else the line for the player.
std::string CheckSoundFont(FileStore& files, const std::string& path);

// Whether `folder` or a folder in it holds a MIDI file (a name ending in
// ".mid", in any case).
bool FolderHasMidi(const std::string& folder);

class SdlAudio {
 public:
  // Music and waves are read through `files`, as every other file is.
  SdlAudio(FileStore& files, std::string soundfont, uint32_t finished_event);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Checks the soundfont on a thread of its own from now on, so that the
  // first MIDI piece finds the answer there (or waits for the rest of it);
  // for a game whose folder holds MIDI files. The thread makes only
  // stateless calls of the file store (opening, sizing and reading a file).
  void CheckSoundFontAhead();

  // ---- Music, by key
  bool Open(const std::string& key, const std::string& host);
  void Play(const std::string& key, bool from_start, uint64_t now_ms);
  void Stop(const std::string& key, uint64_t now_ms);
  void Close(const std::string& key);
  // The finished event of SDL_mixer arrived with this generation: the key
  // of the piece that played to its end, if it is the current play.
  std::optional<std::string> Finished(uint32_t generation);
  // A MIDI piece ends at its last event, not when its notes have faded:
  // when that is, and the key once it has come.
  std::optional<uint64_t> NextEnd() const;
  std::optional<std::string> EndDue(uint64_t now_ms);

  // ---- Wave sounds: one at a time; a voice plays at the voice volume,
  // any other sound at the effects volume. With `wait` it returns when the
  // sound has played, or stops it as soon as `stop` says so.
  bool PlayWave(const std::string& host, bool wait, bool voice, uint64_t now_ms,
                const std::function<bool()>& stop = {});
  void StopWave();
  // Milliseconds left of the wave sound that plays; nothing when none does.
  std::optional<uint32_t> WaveRemaining(uint64_t now_ms) const;

  // ---- Volumes in percent, applied at once (the music's to what plays).
  void SetVolumes(int music, int voice, int effects);

  // ---- Idle: while no music, voice or effect plays, the audio device's
  // thread is held still (it would otherwise wake fifty times a second to
  // mix silence); the next sound lets it go on at once. Called by the loop
  // before it waits.
  void Settle();
  bool asleep() const { return asleep_; }

 private:
  struct Piece {
    _Mix_Music* music = nullptr;
    std::optional<double> midi_seconds;  // a MIDI file's length
    std::vector<uint8_t> bytes;          // the file, which SDL_mixer streams from
  };
  bool Ready();
  void UseSoundFont();
  void Halt();
  void Wake();

  FileStore& files_;
  std::string soundfont_;
  bool soundfont_checked_ = false;
  std::future<std::string> soundfont_check_;  // the check ahead, until the first MIDI piece
  uint32_t finished_event_;
  bool tried_ = false;
  bool ready_ = false;
  std::map<std::string, Piece> pieces_;
  std::string current_;  // the piece SDL_mixer plays or holds paused
  bool paused_ = false;
  std::atomic<uint32_t> generation_{0};
  uint64_t started_ms_ = 0;  // when the current play started or resumed
  double played_ms_ = 0;     // how much of the piece had played before that
  Mix_Chunk* chunk_ = nullptr;
  uint64_t wave_started_ms_ = 0;
  uint64_t wave_ms_ = 0;  // the chunk's length
  bool wave_voice_ = false;
  int music_volume_ = 100, voice_volume_ = 100, effects_volume_ = 100;
  uint32_t device_ = 0;  // the SDL audio device SDL_mixer opened
  bool asleep_ = false;  // its lock is held: its thread waits
};

}  // namespace quillo
