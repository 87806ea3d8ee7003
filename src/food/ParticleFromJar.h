#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class MeshCollider;
class RigidBody;

/// One seed shaken out of the jar. Landing on a food of the dish, it sticks: it joins the
/// dish and loses its body and collider. Anything else it touches leaves it a falling body.
class ParticleFromJar : public Component {
 public:
  /// Takes the body and the mesh collider on the same node.
  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Ref<RigidBody> rigidbody_;
  Ref<MeshCollider> meshCollider_;
  bool stuck_ = false;
};

}  // namespace rg
