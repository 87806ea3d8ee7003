#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rg {

class AudioClip;

/// Where sounds go: the window build plays them, headless runs and tests record them.
class AudioBackend {
 public:
  using Voice = std::uint64_t;

  virtual ~AudioBackend() = default;
  /// Starts a clip; returns the voice that `Stop` ends.
  virtual Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                     const std::string& source) = 0;
  virtual void Stop(Voice voice) = 0;
  /// Holds a voice where it is (true) or lets it play on from there (false); unknown or
  /// finished voices are ignored.
  virtual void SetPaused(Voice voice, bool paused) = 0;

  /// The backend in use; a `NullAudioBackend` until another is installed.
  static AudioBackend& Current();
  /// Installs a backend (null: back to a fresh null backend); returns the previous one.
  static std::unique_ptr<AudioBackend> Install(std::unique_ptr<AudioBackend> backend);
};

/// Plays nothing and keeps a record of what was asked.
class NullAudioBackend : public AudioBackend {
 public:
  struct Entry {
    std::string clip;    // asset path of the clip
    std::string source;  // path of the source's node
    float volume = 1;
    bool loop = false;
    bool stopped = false;
    bool paused = false;
  };

  Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, const std::string& source) override;
  void Stop(Voice voice) override;
  void SetPaused(Voice voice, bool paused) override;

  /// Every voice started so far, in order; `stopped` once it was stopped.
  const std::vector<Entry>& Played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<Entry> played_;
};

}  // namespace rg
