#pragma once
// Audio: named clips played as one-shots that overlap freely. Headless runs have
// no device: every request is still recorded (tests read it) but nothing sounds.
// A clip that does not exist logs one line and plays nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Resources;
class Log;

class Audio {
 public:
  Audio() = default;
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the device (SDL_mixer); false when there is none, with the reason in
  // DeviceError() and the log (what the sound libraries printed goes there too).
  bool OpenDevice();
  const std::string& DeviceError() const { return deviceError_; }
  void CloseDevice();
  bool HasDevice() const { return device_; }
  void SetResources(Resources* r) { resources_ = r; }
  void SetLog(Log* log) { log_ = log; }

  // Plays "sound/<clip>.wav" once on the effect source, on top of what sounds.
  void PlayOneShot(const std::string& clip, float volume = 1.0f);
  void SetVolume(float v) { volume_ = v; }
  float Volume() const { return volume_; }
  // The player's own settings over every effect: loudness (0 to 1) and mute.
  void SetEffectsVolume(float v) { effects_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  float EffectsVolume() const { return effects_; }
  void SetMuted(bool on) { muted_ = on; }
  bool Muted() const { return muted_; }
  // While the window is away (unfocused, minimised) every sound holds still
  // and nothing new sounds; the player's own mute is left as it is.
  void SetPaused(bool on);
  bool Paused() const { return paused_; }
  // What the settings leave of a clip's loudness.
  float Gain() const { return muted_ || paused_ ? 0.f : effects_; }

  struct Played {
    std::string clip;
    float volume;
    uint64_t frame;
  };
  const std::vector<Played>& History() const { return history_; }
  // How many one-shots are sounding right now (0 without a device).
  int SoundingCount() const;
  void SetFrame(uint64_t frame) { frame_ = frame; }

 private:
  void* Chunk(const std::string& clip);
  bool device_ = false;
  std::string deviceError_;
  float volume_ = 1.0f;
  float effects_ = 1.0f;
  bool muted_ = false;
  bool paused_ = false;
  Resources* resources_ = nullptr;
  Log* log_ = nullptr;
  std::map<std::string, void*> chunks_;
  std::vector<Played> history_;
  uint64_t frame_ = 0;
};
