#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace rg {

/// Plays clips through the browser's Web Audio, by way of emscripten's OpenAL: one buffer per
/// clip (converted to 16-bit stereo once) and one source per voice. Browsers start audio
/// only after the first tap or key press; emscripten resumes the context then.
class WebAudioBackend : public AudioBackend {
 public:
  /// Opens the page's audio context; null with `error` when the browser offers none.
  static std::unique_ptr<WebAudioBackend> Open(std::string& error);
  ~WebAudioBackend() override;
  WebAudioBackend(const WebAudioBackend&) = delete;
  WebAudioBackend& operator=(const WebAudioBackend&) = delete;

  Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, const std::string& source) override;
  void Stop(Voice voice) override;
  void SetPaused(Voice voice, bool paused) override;

 private:
  WebAudioBackend() = default;
  /// The OpenAL buffer of a clip, converted on first use; 0 when it has no sound.
  unsigned Buffer(const std::shared_ptr<const AudioClip>& clip);
  /// Deletes the sources of voices that have finished.
  void ReapFinished();

  struct CachedBuffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };
  struct Playing {
    Voice id = 0;
    unsigned source = 0;
  };
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::vector<CachedBuffer> buffers_;
  std::vector<Playing> voices_;
  Voice nextId_ = 1;
};

}  // namespace rg
