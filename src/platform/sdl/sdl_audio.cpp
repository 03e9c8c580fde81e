#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "platform/midi_file.h"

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

std::optional<double> MidiLength(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return MidiDuration(bytes.data(), bytes.size());
}

}  // namespace

SdlAudio::SdlAudio(std::string soundfont, uint32_t finished_event)
    : soundfont_(std::move(soundfont)), finished_event_(finished_event) {}

SdlAudio::~SdlAudio() {
  if (!ready_) return;
  Mix_HookMusicFinished(nullptr);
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
  Mix_Init(MIX_INIT_MID | MIX_INIT_OGG | MIX_INIT_MP3);
  Mix_AllocateChannels(1);
  if (!soundfont_.empty()) {
    if (SDL_RWops* f = SDL_RWFromFile(soundfont_.c_str(), "rb")) {
      SDL_RWclose(f);
      Mix_SetSoundFonts(soundfont_.c_str());
    } else {
      std::cerr << "quillo: no soundfont at " << soundfont_
                << "; MIDI music stays silent (install timgm6mb-soundfont, or give --soundfont FILE)\n";
    }
  }
  g_generation = &generation_;
  g_finished_event = finished_event_;
  Mix_HookMusicFinished(OnMusicFinished);
  ready_ = true;
  return true;
}

bool SdlAudio::Open(const std::string& key, const std::string& host) {
  if (!Ready()) return false;
  Mix_Music* music = Mix_LoadMUS(host.c_str());
  if (!music) {
    std::cerr << "quillo: cannot play the music " << host << " (" << Mix_GetError() << ")\n";
    return false;
  }
  Piece piece{music, std::nullopt};
  if (Mix_GetMusicType(music) == MUS_MID) piece.midi_seconds = MidiLength(host);
  pieces_[key] = piece;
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

bool SdlAudio::PlayWave(const std::string& host, bool wait) {
  if (!Ready()) return false;
  Mix_HaltChannel(0);
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = Mix_LoadWAV(host.c_str());  // a wave file whatever its name
  if (!chunk_ || Mix_PlayChannel(0, chunk_, 0) < 0) return false;
  // A sound played through holds the whole program, as it always did.
  while (wait && Mix_Playing(0)) SDL_Delay(5);
  return true;
}

void SdlAudio::StopWave() {
  if (ready_) Mix_HaltChannel(0);
}

}  // namespace quillo
