#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class RigidBody;
class SceneNode;

/// A cushioning ball poured from the soft-ball bag; it falls a little heavier than gravity.
class SoftBall : public Component {
 public:
  void Awake() override;
  /// Adds the extra pull each physics step: as much per second at any frame rate.
  void FixedUpdate() override;

  /// Drops the ball out of the bag's mouth at `transformContainer`, with a little scatter.
  void Activate(SceneNode& transformContainer);
  /// Takes the ball out of play.
  void Deactivate();

 private:
  Ref<RigidBody> rigidbody_;
};

}  // namespace rg
