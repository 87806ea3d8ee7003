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

  RigidBody* Rigidbody() const { return _rigidbody.get(); }

 private:
  Ref<RigidBody> _rigidbody;
  Ref<Collider> _collider;
};

}  // namespace rg
