#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

/// The gripper's burner: on or off, with its sound started and stopped once per change.
class Fire : public Component {
 public:
  enum class State : std::int32_t { Fire = 0, NotFire = 1 };

  void Awake() override;
  /// Switches the burner on and starts its sound; nothing when it is already on.
  void Enable();
  /// Switches the burner off and stops its sound; nothing when it is already off.
  void Disable();
  State GetState() const { return state_; }

  std::shared_ptr<AudioClip> audioClip;

 private:
  Ref<AudioSource> audioSource_;
  State state_ = State::NotFire;
};

}  // namespace rg
