#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace rg {

/// Plays clips on the default audio device through SDL2, mixing every voice itself.
class Sdl2AudioBackend : public AudioBackend {
 public:
  /// Opens the default output device; null with `error` when there is none.
  static std::unique_ptr<Sdl2AudioBackend> Open(std::string& error);
  /// Installs an SDL2 backend as the current one; where no device can be opened, keeps the
  /// null backend and logs one warning for the whole program run. True when sound plays.
  static bool Install();
  ~Sdl2AudioBackend() override;
  Sdl2AudioBackend(const Sdl2AudioBackend&) = delete;
  Sdl2AudioBackend& operator=(const Sdl2AudioBackend&) = delete;

  Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, const std::string& source) override;
  void Stop(Voice voice) override;
  void SetPaused(Voice voice, bool paused) override;
  int SampleRate() const { return sampleRate_; }

 private:
  Sdl2AudioBackend() = default;
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  std::shared_ptr<const StereoSamples> Converted(const std::shared_ptr<const AudioClip>& clip);

  struct CacheEntry {
    std::weak_ptr<const AudioClip> clip;
    std::shared_ptr<const StereoSamples> samples;
  };
  std::uint32_t device_ = 0;
  int sampleRate_ = 48000;
  AudioMixer mixer_;
  std::vector<CacheEntry> cache_;
};

}  // namespace rg
