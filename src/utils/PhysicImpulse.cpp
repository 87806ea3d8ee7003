#include "utils/PhysicImpulse.h"

#include "platform/scene/SceneNode.h"

namespace rg {

void PhysicImpulse::Start() { Prepare(); }

void PhysicImpulse::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  if (RigidBody* nearest = Node().GetComponentInParent<RigidBody>()) nearest->SetKinematic(false);
  rigidbody_ = Node().GetComponent<RigidBody>();
}

void PhysicImpulse::Impulse() {
  if (!isOne) return;
  // A slice pushed in the frame it was switched on has not had its first frame yet.
  Prepare();
  isOne = false;
  if (rigidbody_) rigidbody_->AddForce(-Node().Forward().Normalized() * kImpulse, ForceMode::Impulse);
}

}  // namespace rg
