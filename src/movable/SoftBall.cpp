/*
 * Pours a ball by placing its node at the container before showing it and giving its body a
 * downward impulse; Update then keeps adding a pull that does not depend on the body's mass.
 */
#include "movable/SoftBall.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
constexpr float kScatter = 0.05f;
}  // namespace

void SoftBall::Awake() { _rigidbody = Node().GetComponent<RigidBody>(); }

void SoftBall::Update() {
  if (_rigidbody) _rigidbody->AddForce(Physics::gravity / 10.0f, ForceMode::Acceleration);
}

void SoftBall::Activate(SceneNode& transformContainer) {
  const float r = Random::Range(-kScatter, kScatter);
  // One random number shifts x and z together and y down by twice its size: r = -0.03 gives
  // (-0.03, -0.06, -0.03), never a shift upward.
  Node().SetPosition(transformContainer.Position() - transformContainer.Right() / 15.0f +
                     Vec3{r, -2.0f * std::abs(r), r});
  Node().SetActive(true);
  if (!_rigidbody) _rigidbody = Node().GetComponent<RigidBody>();
  if (_rigidbody) _rigidbody->AddForce(Vec3::Down() / 4.0f, ForceMode::Impulse);
}

void SoftBall::Deactivate() { Node().SetActive(false); }

}  // namespace rg
