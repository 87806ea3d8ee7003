#include "movable/SoftBall.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
constexpr float kScatter = 0.05f;
// The extra pull is a tenth of gravity added each 60 fps frame, each added pull acting over
// one physics step: per physics step that is 60 / 50 of a tenth.
constexpr float kExtraPullPerStep = 0.1f * 60.0f * Time::kFixedDeltaTime;
}  // namespace

void SoftBall::Awake() { rigidbody_ = Node().GetComponent<RigidBody>(); }

void SoftBall::FixedUpdate() {
  if (rigidbody_) rigidbody_->AddForce(Physics::Gravity() * kExtraPullPerStep, ForceMode::Acceleration);
}

void SoftBall::Activate(SceneNode& transformContainer) {
  const float r = Random::Range(-kScatter, kScatter);
  Node().SetPosition(transformContainer.Position() - transformContainer.Right() / 15.0f +
                     Vec3{r, -2.0f * std::abs(r), r});
  Node().SetActive(true);
  if (!rigidbody_) rigidbody_ = Node().GetComponent<RigidBody>();
  if (rigidbody_) rigidbody_->AddForce(Vec3::Down() / 4.0f, ForceMode::Impulse);
}

void SoftBall::Deactivate() { Node().SetActive(false); }

}  // namespace rg
