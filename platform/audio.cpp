#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "platform/log.h"
#include "platform/resources.h"

namespace {
constexpr int kFrequency = 44100;
constexpr int kChunkBytes = 1024;
constexpr int kChannels = 16;
// Effects overlap freely: when every channel is busy, more are opened up to this.
constexpr int kMaxChannels = 64;
}  // namespace

Audio::~Audio() { CloseDevice(); }

bool Audio::OpenDevice() {
  if (device_) return true;
  deviceError_.clear();
  // The sound libraries below SDL print their own complaints on standard error
  // (a machine without sound lists every card it tried): they go to the log.
  bool opened = false;
  std::vector<std::string> said = CatchStderr([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      deviceError_ = SDL_GetError();
    } else if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
      deviceError_ = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      opened = true;
    }
  });
  if (log_) {
    for (const std::string& line : said) log_->Write("audio: " + line);
    if (!opened) log_->Write("audio: no audio device: " + deviceError_);
  }
  if (!opened) return false;
  Mix_AllocateChannels(kChannels);
  chunks_.clear();  // clips looked up without a device hold no sound data
  device_ = true;
  return true;
}

void Audio::CloseDevice() {
  if (!device_) {
    chunks_.clear();
    return;
  }
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = false;
}

void* Audio::Chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  // Looked up once per clip; a clip that is missing stays missing (one log line).
  void* chunk = nullptr;
  std::string rel = "sound/" + clip + ".wav";
  std::optional<std::filesystem::path> path = resources_ ? resources_->PathOf(rel) : std::nullopt;
  std::error_code ec;
  if (!path) {
    if (log_) log_->Write("sound clip refused (its path leaves the assets folder): " + rel);
  } else if (!std::filesystem::is_regular_file(*path, ec)) {
    if (log_) log_->Write("sound clip missing: " + rel);
  } else if (device_) {
    chunk = Mix_LoadWAV(path->string().c_str());
    if (!chunk && log_) log_->Write("sound clip unreadable: " + rel + ": " + Mix_GetError());
  } else {
    // Headless: nothing to load, but the clip exists; remember it as found.
    chunk = this;
  }
  chunks_[clip] = chunk;
  return chunk;
}

void Audio::PlayOneShot(const std::string& clip, float volume) {
  history_.push_back({clip, volume, frame_});
  void* chunk = Chunk(clip);
  if (!device_ || !chunk || Gain() <= 0) return;
  auto* c = static_cast<Mix_Chunk*>(chunk);
  int ch = Mix_PlayChannel(-1, c, 0);
  if (ch < 0) {
    int n = Mix_AllocateChannels(-1);
    if (n < kMaxChannels) {
      Mix_AllocateChannels(std::min(n * 2, kMaxChannels));
      ch = Mix_PlayChannel(-1, c, 0);
    }
  }
  if (ch < 0) return;  // every channel busy: this one-shot is dropped
  float v = std::clamp(volume * volume_ * Gain(), 0.f, 1.f);
  Mix_Volume(ch, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

void Audio::SetPaused(bool on) {
  if (paused_ == on) return;
  paused_ = on;
  if (!device_) return;
  if (on)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

int Audio::SoundingCount() const { return device_ ? Mix_Playing(-1) : 0; }
