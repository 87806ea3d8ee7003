/*
 * Checks what callers ask of a body, then either stores it in the component or passes it to the
 * Bullet body behind `slot_`. Settings such as mass and drag are kept in members, and the world is
 * told only when a value really changes. While `slot_` is null, velocities wait in members and
 * poses go straight to the node, but forces are dropped. Once it is set, velocity and pose are
 * read from Bullet, and the Move calls only leave targets in the slot for a later step.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {

constexpr float kMinMass = 1e-7f;

std::string Text(Vec3 v) { return Log::Cat("(", v.x, ", ", v.y, ", ", v.z, ")"); }

// Gives "?" for a component without a node, so that a refusal can still be logged.
std::string PathOf(const Component& c) { return c.NodePtr() ? c.Node().Path() : "?"; }

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (world_) world_->RemoveBody(*this);
}

void RigidBody::OnEnable() {
  if (Scene* scene = GetScene()) scene->System<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

bool RigidBody::Accept(Vec3 v, const char* what) const {
  if (v.IsFinite()) return true;
  Log::Error(Log::Cat("RigidBody on '", PathOf(*this), "': refused a non-finite ", what, " ", Text(v)));
  return false;
}

bool RigidBody::Accept(Quat q, const char* what) const {
  // The squared length must exceed 1e-12, a length of about 1e-6, because callers normalize the
  // quaternion and one near zero holds no direction.
  if (q.IsFinite() && (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-12f) return true;
  Log::Error(Log::Cat("RigidBody on '", PathOf(*this), "': refused a degenerate ", what, " (", q.x, ", ", q.y, ", ",
                      q.z, ", ", q.w, ")"));
  return false;
}

void RigidBody::SetMass(float mass) {
  if (!std::isfinite(mass)) {
    Log::Error(Log::Cat("RigidBody on '", PathOf(*this), "': refused a non-finite mass"));
    return;
  }
  // Bullet takes a mass of zero to mean an immovable body, so 0 or -5 becomes `kMinMass`. A
  // non-finite mass has already returned, leaving the old one in place.
  if (mass < kMinMass) {
    Log::Error(Log::Cat("RigidBody on '", PathOf(*this), "': mass ", mass, " is not above zero; using ", kMinMass));
    mass = kMinMass;
  }
  if (mass == mass_) return;
  mass_ = mass;
  if (world_) world_->BodySettingsChanged(*this);
}

void RigidBody::SetDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Log::Error(Log::Cat("RigidBody on '", PathOf(*this), "': drag ", drag, " must be finite and not below zero"));
    // A negative drag becomes 0, while NaN or infinity falls back to the current value, which the
    // next test then treats as no change.
    drag = std::isfinite(drag) ? 0.0f : drag_;
  }
  if (drag == drag_) return;
  drag_ = drag;
  if (world_) world_->BodySettingsChanged(*this);
}

void RigidBody::SetAngularDrag(float angularDrag) {
  if (!std::isfinite(angularDrag) || angularDrag < 0) {
    Log::Error(Log::Cat("RigidBody on '", PathOf(*this), "': angular drag ", angularDrag,
                        " must be finite and not below zero"));
    angularDrag = std::isfinite(angularDrag) ? 0.0f : angularDrag_;
  }
  if (angularDrag == angularDrag_) return;
  angularDrag_ = angularDrag;
  if (world_) world_->BodySettingsChanged(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
  if (useGravity == useGravity_) return;
  useGravity_ = useGravity;
  if (world_) world_->BodySettingsChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // The flag and the cleared velocities are in place before the world is told, since the call
  // hands over only the body itself.
  velocity_ = {};
  angularVelocity_ = {};
  if (world_) world_->BodyKindChanged(*this);
}

void RigidBody::SetConstraints(RigidbodyConstraints constraints) {
  if (constraints == constraints_) return;
  constraints_ = constraints;
  if (world_) world_->BodySettingsChanged(*this);
}

void RigidBody::SetContinuousCollision(bool continuous) {
  if (continuous == continuousCollision_) return;
  continuousCollision_ = continuous;
  if (world_) world_->BodySettingsChanged(*this);
}

// `SetVelocity` leaves `velocity_` untouched while there is a slot, so only Bullet's value is
// current then.
Vec3 RigidBody::Velocity() const { return slot_ ? FromBt(slot_->rigid->getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(Vec3 velocity) {
  if (!Accept(velocity, "velocity")) return;
  if (!slot_) {
    velocity_ = velocity;
    return;
  }
  if (isKinematic_) return;
  // Bullet does not apply the linear factor to a velocity set directly. With a factor of (1, 0,
  // 1), a request for (3, 5, 2) becomes (3, 0, 2).
  slot_->rigid->setLinearVelocity(ToBt(velocity) * slot_->rigid->getLinearFactor());
  slot_->rigid->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
  return slot_ ? FromBt(slot_->rigid->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 angularVelocity) {
  if (!Accept(angularVelocity, "angular velocity")) return;
  if (!slot_) {
    angularVelocity_ = angularVelocity;
    return;
  }
  if (isKinematic_) return;
  slot_->rigid->setAngularVelocity(ToBt(angularVelocity) * slot_->rigid->getAngularFactor());
  slot_->rigid->activate(true);
}

// A target left by `MovePosition` does not show here until the simulation has applied it.
Vec3 RigidBody::Position() const {
  return slot_ ? FromBt(slot_->rigid->getWorldTransform().getOrigin()) : Node().Position();
}

Quat RigidBody::Rotation() const {
  return slot_ ? FromBt(slot_->rigid->getWorldTransform().getRotation()) : Node().Rotation();
}

void RigidBody::SetPosition(Vec3 position) {
  if (!Accept(position, "position")) return;
  Node().SetPosition(position);
  if (!slot_) return;
  // A jump, not a move: no velocity comes of it, even for a kinematic body.
  btTransform t = slot_->rigid->getWorldTransform();
  t.setOrigin(ToBt(position));
  slot_->rigid->setWorldTransform(t);
  // Bullet works out a kinematic body's velocity from the gap between its interpolation and world
  // transforms, so both must jump together.
  slot_->rigid->setInterpolationWorldTransform(t);
  slot_->rigid->activate(true);
  // Drops a pending `MovePosition`, which would otherwise pull the body to its old target.
  slot_->movePosition = false;
}

void RigidBody::SetRotation(Quat rotation) {
  if (!Accept(rotation, "rotation")) return;
  Node().SetRotation(rotation.Normalized());
  if (!slot_) return;
  btTransform t = slot_->rigid->getWorldTransform();
  t.setRotation(ToBt(rotation.Normalized()));
  slot_->rigid->setWorldTransform(t);
  slot_->rigid->setInterpolationWorldTransform(t);
  slot_->rigid->activate(true);
  // Only the pending turn is dropped; a target from `MovePosition` stays.
  slot_->moveRotation = false;
}

void RigidBody::MovePosition(Vec3 position) {
  if (!Accept(position, "position")) return;
  if (!slot_) {
    Node().SetPosition(position);
    return;
  }
  // Nothing moves yet, and a second call before the target is used replaces the first.
  slot_->movePosition = true;
  slot_->targetPosition = position;
}

void RigidBody::MoveRotation(Quat rotation) {
  if (!Accept(rotation, "rotation")) return;
  if (!slot_) {
    Node().SetRotation(rotation.Normalized());
    return;
  }
  slot_->moveRotation = true;
  slot_->targetRotation = rotation.Normalized();
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  if (!Accept(force, "force") || !slot_ || isKinematic_) return;
  btRigidBody& r = *slot_->rigid;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      r.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels Bullet's division by it: 3 asked of a body of mass 4 is a
      // force of 12, which accelerates it by 3.
      r.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      r.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      r.applyCentralImpulse(f * mass_);
      break;
  }
  r.activate(true);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  if (!Accept(force, "force") || !Accept(position, "position") || !slot_ || isKinematic_) return;
  btRigidBody& r = *slot_->rigid;
  // Bullet wants the offset from the body's centre along world axes, not a world point. The torque
  // is the cross product of offset and force: (1, 0, 0) with (0, 2, 0) gives (0, 0, 2).
  const btVector3 rel = ToBt(position) - r.getWorldTransform().getOrigin();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      r.applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      // The mass cancels for the linear part only; the resulting spin still depends on the
      // inertia.
      r.applyForce(f * mass_, rel);
      break;
    case ForceMode::Impulse:
      r.applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      r.applyImpulse(f * mass_, rel);
      break;
  }
  r.activate(true);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!Accept(torque, "torque") || !slot_ || isKinematic_) return;
  btRigidBody& r = *slot_->rigid;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      r.applyTorque(t);
      break;
    case ForceMode::Impulse:
      r.applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Through the body's inertia, so that the change of spin is what was asked for.
      const btMatrix3x3& basis = r.getWorldTransform().getBasis();
      const btVector3 inv = r.getInvInertiaDiagLocal();
      // The inertia is diagonal only in the body's own frame, so the request is turned into it,
      // scaled per axis and turned back.
      btVector3 local = basis.transpose() * t;
      // Dividing by the inverse inertia undoes Bullet's later multiplication: 3 with an inverse of
      // 0.5 becomes 6, and 6 * 0.5 is 3 again. An inverse of 0 marks an axis that cannot turn,
      // which gets no torque.
      for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0.0f;
      const btVector3 scaled = basis * local;
      if (mode == ForceMode::Acceleration)
        r.applyTorque(scaled);
      else
        r.applyTorqueImpulse(scaled);
      break;
    }
  }
  r.activate(true);
}

void RigidBody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
    Log::Error(Log::Cat("RigidBody on '", PathOf(*this), "': refused an explosion with non-finite values"));
    return;
  }
  if (!Accept(position, "explosion centre") || !slot_ || isKinematic_) return;
  const Vec3 at = Position();
  const float distance = Vec3::Distance(at, position);
  if (radius > 0 && distance >= radius) return;
  // With force 10, radius 5 and distance 2 the falloff is 0.6, a push of 6. The distance is taken
  // from the real centre, not the lowered one, and a negative radius acts like 0.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  Vec3 dir = (at - (position - Vec3{0, upwardsModifier, 0})).Normalized();
  // A body exactly at the lowered centre has no direction away from it, so it is pushed straight
  // up.
  if (dir.SqrMagnitude() == 0) dir = Vec3::Up();
  AddForce(dir * (force * falloff), mode);
}

// A body without a slot, or whose slot is not in the world, reports false.
bool RigidBody::IsSleeping() const { return slot_ && slot_->inWorld && !slot_->rigid->isActive(); }

void RigidBody::WakeUp() {
  // Forcing activation also restarts Bullet's sleep timer, so the body does not doze off again at
  // once.
  if (slot_) slot_->rigid->activate(true);
}

}  // namespace rg
