#pragma once
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"

namespace rg {

/// The one push a freshly cut slice gets: an impulse of 0.1 against its node's forward axis.
class PhysicImpulse : public Component {
 public:
  static constexpr float kImpulse = 0.1f;

  /// Frees the slice's body (the nearest one up the hierarchy) from kinematic control and
  /// takes the body on its own node.
  void Start() override;
  /// Gives the push the first time; later calls do nothing.
  void Impulse();

  bool isOne = true;

 private:
  void Prepare();

  Ref<RigidBody> rigidbody_;
  bool prepared_ = false;
};

}  // namespace rg
