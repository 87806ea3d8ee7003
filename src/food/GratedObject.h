#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class Collider;
class RigidBody;

/// One shred of grated cheese. It falls onto the dish and, a second after it appears, is
/// frozen where it lies and stops colliding.
class GratedObject : public Component {
 public:
  /// Seconds after its first frame until the shred is frozen.
  static constexpr float kFreezeDelay = 1.0f;

  /// Takes the body and collider of its own node and starts the freeze.
  void Start() override;

  RigidBody* Rigidbody() const { return rigidbody_.get(); }

 private:
  Ref<RigidBody> rigidbody_;
  Ref<Collider> collider_;
};

}  // namespace rg
