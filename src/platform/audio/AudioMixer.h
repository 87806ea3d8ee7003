#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace rg {

/// A clip's sound as interleaved stereo floats (left, right) at one sample rate.
using StereoSamples = std::vector<float>;

/// Converts a clip's samples (any channel count, 8/16/24-bit PCM or 32-bit float, any rate)
/// to stereo floats in -1..1 at `sampleRate`: mono plays on both sides, channels past the
/// second are dropped, the rate changes by linear interpolation.
StereoSamples ConvertToStereo(const AudioClip& clip, int sampleRate);

/// Adds up the voices that are playing into stereo frames. Not thread-safe by itself: the
/// SDL backend calls it under the device lock.
class AudioMixer {
 public:
  using Voice = AudioBackend::Voice;

  /// Starts a voice at the first frame of `samples`; returns its id (never 0).
  Voice Add(std::shared_ptr<const StereoSamples> samples, float volume, bool loop);
  /// Ends a voice; unknown or finished voices are ignored.
  void Remove(Voice voice);
  /// Holds a voice where it is or lets it go on; unknown or finished voices are ignored.
  void SetPaused(Voice voice, bool paused);
  /// Overwrites `frames` stereo frames of `out` with the sum of the voices (clamped to
  /// -1..1) and moves each voice that is not held on; a one-shot that reaches its end is dropped, a looping
  /// voice starts over.
  void Mix(float* out, int frames);
  int VoiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Playing {
    Voice id = 0;
    std::shared_ptr<const StereoSamples> samples;
    std::size_t frame = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
  };
  std::vector<Playing> voices_;
  Voice nextId_ = 1;
};

}  // namespace rg
