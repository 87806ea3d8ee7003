#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace rg {

/// Plays sounds from its node: one main clip (`Play`, `Stop`, optionally looping) and any
/// number of overlapping one-shots. A sound counts as playing until its clip's length has
/// passed in frame time; looping sounds play until stopped.
class AudioSource : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Holds every sound of this source while the game is paused, and lets them go on after.
  void OnPause(bool paused) override;

  /// Starts `clip` from its beginning, replacing the main sound if one is playing.
  void Play();
  /// Stops the main sound and every one-shot.
  void Stop();
  /// Plays `oneShot` once beside whatever is playing.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  /// The main sound or a one-shot is playing.
  bool IsPlaying() const;
  /// Advances the sounds by `dt` seconds: the work of one frame.
  void Advance(float dt);

  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  /// Starts `clip` whenever the source is enabled.
  bool playOnAwake = false;

 private:
  struct Sound {
    AudioBackend::Voice voice = 0;
    float remaining = 0;
    bool loop = false;
  };
  Sound Begin(const std::shared_ptr<AudioClip>& c, float vol, bool looping);

  bool mainPlaying_ = false;
  Sound main_;
  std::vector<Sound> oneShots_;
};

}  // namespace rg
