#include "utils/PhysicImpulse.h"

#include "platform/scene/SceneNode.h"

namespace rg {

void PhysicImpulse::Start() { Prepare(); }

void PhysicImpulse::Prepare() {
  if (_prepared) return;
  _prepared = true;
  if (RigidBody* nearest = Node().GetComponentInParent<RigidBody>()) nearest->SetKinematic(false);
  _rigidbody = Node().GetComponent<RigidBody>();
}

void PhysicImpulse::Impulse() {
  if (!isOne) return;
  // A slice pushed in the frame it was switched on has not had its first frame yet.
  Prepare();
  isOne = false;
  if (_rigidbody) _rigidbody->AddForce(-Node().Forward().Normalized() * kImpulse, ForceMode::Impulse);
}

}  // namespace rg
