#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <glib.h>
#include <malloc.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/file_store.h"
#include "platform/midi_file.h"
#include "platform/platform.h"

namespace quillo {
namespace {

// 1024 frames at 44.1 kHz: 23 ms of delay between the mixer and the speaker.
constexpr int kBufferFrames = 1024;

// The SDL_mixer finished callback runs on the audio thread: it only posts an
// event with the generation of the play that ended.
std::atomic<uint32_t>* g_generation = nullptr;
uint32_t g_finished_event = 0;

void OnMusicFinished() {
  if (!g_generation) return;
  SDL_Event event{};
  event.type = g_finished_event;
  event.user.code = static_cast<Sint32>(g_generation->load());
  SDL_PushEvent(&event);
}

// A wave ended: the loop wakes up, finds nothing playing and lets the
// device rest. The code names no play.
constexpr Sint32 kWaveEnded = -1;
void OnChannelFinished(int) {
  if (!g_generation) return;
  SDL_Event event{};
  event.type = g_finished_event;
  event.user.code = kWaveEnded;
  SDL_PushEvent(&event);
}

// The device SDL_mixer opened: the one device of the program that runs.
uint32_t OpenedDevice() {
  for (uint32_t id = 1; id < 64; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  }
  return 0;
}

const char kSilentMidi[] = "; MIDI music stays silent (install timgm6mb-soundfont, or give --soundfont FILE)";

// The synthesiser and the sample library under it write their complaints
// to the terminal; the player gets one line of ours instead.
void QuietLog(int, const char*, void*) {}
void QuietGlib(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
void KeepSynthesiserQuiet() {
  static bool done = false;
  if (done) return;
  done = true;
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, QuietLog, nullptr);
  g_log_set_default_handler(QuietGlib, nullptr);
}

// Without a sound card, the ALSA library SDL opens writes a dozen lines of
// its own about it; the player gets our one line ("no audio device").
// SDL opens the same library this program is linked with, so its handler
// is the one set here.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// FluidSynth reads a soundfont's samples in an OpenMP loop over every core;
// a team that size spends more time waiting for its slowest thread than it
// saves on a 6 MB soundfont (three to ten times longer on a busy machine).
// The calling thread's loops run on that thread alone: the samples loaded
// are the same. (OpenMP's own library is there when FluidSynth uses it.)
void LoadSoundFontsOnThisThreadAlone() {
  using SetThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

std::string CheckSoundFont(FileStore& files, const std::string& path) {
  if (!files.IsRegularFile(path)) return "quillo: no soundfont at " + path + kSilentMidi;
  std::vector<uint8_t> head;
  std::optional<uint64_t> size = files.Size(path);
  bool riff = files.ReadStart(path, head, 12) && head.size() == 12 && size &&
              std::memcmp(head.data(), "RIFF", 4) == 0 &&
              (std::memcmp(head.data() + 8, "sfbk", 4) == 0 || std::memcmp(head.data() + 8, "DLS ", 4) == 0) &&
              uint64_t{Le32(head.data() + 4)} + 8 <= *size;
  bool loads = false;
  if (riff) {
    KeepSynthesiserQuiet();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = settings ? new_fluid_synth(settings) : nullptr;
    loads = synth && fluid_synth_sfload(synth, path.c_str(), 0) != FLUID_FAILED;
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
  if (loads) return {};
  return "quillo: the soundfont " + path + " is damaged (not a SoundFont that loads)" + kSilentMidi;
}

bool FolderHasMidi(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto options = fs::directory_options::skip_permission_denied;
  for (fs::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) {
    if (it.depth() >= 1) it.disable_recursion_pending();
    std::string name = it->path().filename().string();
    if (name.size() < 4) continue;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".mid" && it->is_regular_file(ec)) return true;
  }
  return false;
}

SdlAudio::SdlAudio(FileStore& files, std::string soundfont, uint32_t finished_event)
    : files_(files), soundfont_(std::move(soundfont)), finished_event_(finished_event) {
  // The soundfont's check and SDL_mixer's load of it for each MIDI piece
  // run on this thread.
  LoadSoundFontsOnThisThreadAlone();
}

void SdlAudio::CheckSoundFontAhead() {
  if (soundfont_.empty() || soundfont_checked_ || soundfont_check_.valid()) return;
  KeepSynthesiserQuiet();  // here, before the thread, which then finds it done
  FileStore& files = files_;
  std::string path = soundfont_;
  soundfont_check_ = std::async(std::launch::async, [&files, path] {
    LoadSoundFontsOnThisThreadAlone();
    std::string problem = CheckSoundFont(files, path);
    malloc_trim(0);  // what the synthesiser freed goes back to the system, not to this thread's heap
    return problem;
  });
}

SdlAudio::~SdlAudio() {
  if (soundfont_check_.valid()) soundfont_check_.wait();  // SDL_mixer is then the synthesiser's one user
  if (!ready_) return;
  Wake();
  Mix_HookMusicFinished(nullptr);
  Mix_ChannelFinished(nullptr);
  g_generation = nullptr;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [key, piece] : pieces_) Mix_FreeMusic(piece.music);
  if (chunk_) Mix_FreeChunk(chunk_);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Ready() {
  if (tried_) return ready_;
  tried_ = true;
  snd_lib_error_set_handler(QuietAlsa);
  auto open = [] {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, kBufferFrames) == 0;
  };
  if (!open()) {
    // No sound device: the dummy driver keeps every timing the same.
    std::cerr << "quillo: no audio device (" << SDL_GetError() << "); playing silently\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!open()) return false;
  }
  KeepSynthesiserQuiet();
  Mix_Init(MIX_INIT_MID | MIX_INIT_OGG | MIX_INIT_MP3);
  Mix_AllocateChannels(1);
  g_generation = &generation_;
  g_finished_event = finished_event_;
  Mix_HookMusicFinished(OnMusicFinished);
  Mix_ChannelFinished(OnChannelFinished);
  // A driver that records the output (SDL's disk driver) keeps running, so
  // the recording keeps the silences in their places.
  const char* driver = SDL_GetCurrentAudioDriver();
  device_ = driver && std::strcmp(driver, "disk") == 0 ? 0 : OpenedDevice();
  ready_ = true;
  Mix_VolumeMusic(music_volume_ * MIX_MAX_VOLUME / 100);
  return true;
}

// The soundfont is checked when the first MIDI piece opens, or before on a
// thread of its own (CheckSoundFontAhead); what the check found is said
// then: a game with wave music never reads it.
void SdlAudio::UseSoundFont() {
  if (soundfont_checked_) return;
  soundfont_checked_ = true;
  if (soundfont_.empty()) return;
  std::string problem = soundfont_check_.valid() ? soundfont_check_.get() : CheckSoundFont(files_, soundfont_);
  if (problem.empty()) {
    Mix_SetSoundFonts(soundfont_.c_str());
  } else {
    std::cerr << problem << "\n";
  }
}

bool SdlAudio::Open(const std::string& key, const std::string& host) {
  if (pieces_.count(key)) Close(key);
  std::vector<uint8_t> bytes;
  if (!files_.Read(host, bytes, kMaxFileBytes)) {
    std::cerr << "quillo: cannot open the music " << host << "\n";
    return false;
  }
  if (!Ready()) return false;
  bool midi = bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0;
  if (midi) UseSoundFont();
  Piece& piece = pieces_[key];
  piece.bytes = std::move(bytes);
  // SDL_mixer streams Ogg and MP3 from the bytes while they play: they stay
  // with the piece until it is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(piece.bytes.data(), static_cast<int>(piece.bytes.size()));
  piece.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!piece.music) {
    std::cerr << "quillo: cannot play the music " << host << " (" << Mix_GetError() << ")\n";
    pieces_.erase(key);
    return false;
  }
  if (Mix_GetMusicType(piece.music) == MUS_MID)
    piece.midi_seconds = MidiDuration(piece.bytes.data(), piece.bytes.size());
  return true;
}

// Stops what SDL_mixer plays; the finished event it may send carries the old
// generation and is ignored.
void SdlAudio::Halt() {
  Mix_HaltMusic();
  ++generation_;
  paused_ = false;
}

void SdlAudio::Play(const std::string& key, bool from_start, uint64_t now_ms) {
  auto it = pieces_.find(key);
  if (it == pieces_.end()) return;
  Wake();
  if (key == current_ && paused_ && !from_start) {
    Mix_ResumeMusic();
    paused_ = false;
  } else {
    Halt();
    current_ = key;
    played_ms_ = 0;
    Mix_PlayMusic(it->second.music, 0);
  }
  started_ms_ = now_ms;
}

void SdlAudio::Stop(const std::string& key, uint64_t now_ms) {
  if (key != current_ || paused_) return;
  Mix_PauseMusic();
  paused_ = true;
  played_ms_ += static_cast<double>(now_ms - started_ms_);
}

void SdlAudio::Close(const std::string& key) {
  auto it = pieces_.find(key);
  if (it == pieces_.end()) return;
  Wake();
  if (key == current_) {
    Halt();
    current_.clear();
  }
  Mix_FreeMusic(it->second.music);
  pieces_.erase(it);
}

std::optional<std::string> SdlAudio::Finished(uint32_t generation) {
  if (generation != generation_ || current_.empty() || paused_) return std::nullopt;
  ++generation_;
  return current_;
}

std::optional<uint64_t> SdlAudio::NextEnd() const {
  auto it = pieces_.find(current_);
  if (it == pieces_.end() || paused_ || !it->second.midi_seconds) return std::nullopt;
  double left = *it->second.midi_seconds * 1000.0 - played_ms_;
  return started_ms_ + static_cast<uint64_t>(left > 0 ? left : 0);
}

std::optional<std::string> SdlAudio::EndDue(uint64_t now_ms) {
  std::optional<uint64_t> end = NextEnd();
  if (!end || now_ms < *end) return std::nullopt;
  // The last note is over: the fading tail is cut for the loop's sake.
  std::string key = current_;
  Halt();
  return key;
}

bool SdlAudio::PlayWave(const std::string& host, bool wait, bool voice, uint64_t now_ms,
                        const std::function<bool()>& stop) {
  if (!Ready()) return false;
  Wake();
  Mix_HaltChannel(0);
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
  std::vector<uint8_t> bytes;
  if (!files_.Read(host, bytes, kMaxFileBytes)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // a wave file whatever its name; decoded here
  if (!chunk_) return false;
  wave_voice_ = voice;
  Mix_Volume(0, (voice ? voice_volume_ : effects_volume_) * MIX_MAX_VOLUME / 100);
  if (Mix_PlayChannel(0, chunk_, 0) < 0) return false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  uint64_t frame_bytes = static_cast<uint64_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
  wave_ms_ =
      frequency > 0 && frame_bytes > 0 ? chunk_->alen * 1000ull / (frame_bytes * static_cast<uint64_t>(frequency)) : 0;
  wave_started_ms_ = now_ms;
  // A sound played through holds the whole program, as it always did.
  while (wait && Mix_Playing(0)) {
    if (stop && stop()) {
      Mix_HaltChannel(0);
      break;
    }
    SDL_Delay(5);
  }
  return true;
}

void SdlAudio::StopWave() {
  if (ready_) Mix_HaltChannel(0);
}

std::optional<uint32_t> SdlAudio::WaveRemaining(uint64_t now_ms) const {
  if (!ready_ || !chunk_ || !Mix_Playing(0)) return std::nullopt;
  uint64_t end = wave_started_ms_ + wave_ms_;
  // Still sounding past its reckoned end (the device's buffer): a moment more.
  return static_cast<uint32_t>(end > now_ms ? end - now_ms : 10);
}

void SdlAudio::SetVolumes(int music, int voice, int effects) {
  music_volume_ = music;
  voice_volume_ = voice;
  effects_volume_ = effects;
  if (!ready_) return;
  Mix_VolumeMusic(music * MIX_MAX_VOLUME / 100);
  Mix_Volume(0, (wave_voice_ ? voice : effects) * MIX_MAX_VOLUME / 100);
}

void SdlAudio::Wake() {
  if (!asleep_) return;
  SDL_UnlockAudioDevice(device_);
  asleep_ = false;
}

void SdlAudio::Settle() {
  if (!ready_ || asleep_ || device_ == 0) return;
  bool music = !current_.empty() && !paused_ && Mix_PlayingMusic();
  if (music || Mix_Playing(0)) return;
  // The audio thread stops at its next buffer, waiting for this lock; the
  // device has played its last sound by then.
  SDL_LockAudioDevice(device_);
  asleep_ = true;
}

}  // namespace quillo
