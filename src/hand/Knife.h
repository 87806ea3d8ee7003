#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

/// The knife held for slicing: plays a cutting sound on every stroke.
class Knife : public Component {
 public:
  void Awake() override;
  /// Plays one of `audioClips`, chosen uniformly at random, as an overlapping one-shot.
  void Down();

  std::vector<std::shared_ptr<AudioClip>> audioClips;

 private:
  // Null when there are no clips to choose from.
  std::shared_ptr<AudioClip> RandomClip() const;

  Ref<AudioSource> audioSource_;
};

}  // namespace rg
