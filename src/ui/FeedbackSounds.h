#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

/// The level's short sounds for what the player does: the claw closing on an object and
/// letting it go, a stage done, the coins of a finished level, and every button's click.
/// It plays them on the audio source of its node; a clip left empty stays silent.
class FeedbackSounds : public Component {
 public:
  /// The coins come this long after the last stage's chime, so the two do not mask each other.
  static constexpr float kCoinsDelay = 0.35f;

  /// Takes the audio source and listens to stage reports, the level's end and button clicks.
  void Awake() override;
  /// Listens to the gripper of the scene, when there is one.
  void Start() override;

  std::shared_ptr<AudioClip> grabClip;
  std::shared_ptr<AudioClip> releaseClip;
  std::shared_ptr<AudioClip> stageDoneClip;
  std::shared_ptr<AudioClip> coinsClip;
  std::shared_ptr<AudioClip> clickClip;

 private:
  void PlayOnce(const std::shared_ptr<AudioClip>& clip);
  void PlayClick();

  Ref<AudioSource> audioSource_;
};

}  // namespace rg
