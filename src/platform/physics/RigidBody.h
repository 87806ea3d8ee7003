#pragma once
#include <cstdint>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

class PhysicsWorld;
namespace detail {
struct BodySlot;
}

/// How a force or torque changes a body's motion.
enum class ForceMode {
  Force,           // newtons, spread over the next step: dv = F * dt / m
  Acceleration,    // over the next step, whatever the mass: dv = a * dt
  Impulse,         // at once: dv = J / m
  VelocityChange,  // at once: dv as given
};

/// Degrees of freedom a body may not use, as world axes. Flags: combine with `|`.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (set & flags) != RigidbodyConstraints::None;
}

// Level files write constraints as a list of flag names; the codec is in PhysicsTypes.cpp.
template <class V, class Enable>
struct FieldCodec;
template <>
struct FieldCodec<RigidbodyConstraints, void>;

/// The simulated body of a node. Colliders on its node and below (down to the next body)
/// give it its shape. A dynamic body moves under gravity, forces and contacts and writes its
/// pose to its node after each step; a kinematic body follows its node and pushes dynamic
/// bodies out of its way. Anything that pushes, moves or sets the velocity of a body wakes it.
/// Non-finite input is refused with a logged error.
class RigidBody final : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float Mass() const { return mass_; }
  /// Mass in kilograms; values at or below zero are raised to a tiny minimum, with an error.
  void SetMass(float mass);
  float Drag() const { return drag_; }
  /// Linear damping: each step takes drag * 0.02 of the velocity away (at most all of it).
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  /// Angular damping, as `SetDrag` for the spin.
  void SetAngularDrag(float angularDrag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool IsKinematic() const { return isKinematic_; }
  /// A kinematic body follows its node (or `MovePosition`) and ignores forces; switching
  /// either way clears the velocity.
  void SetKinematic(bool kinematic);
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  /// Sweeps each step of a dynamic body against the world before it moves, so that a small
  /// fast body (a shred, a thin slice) stops on a thin surface instead of passing through.
  void SetContinuousCollision(bool continuous);

  /// Linear velocity in units per second.
  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  /// Angular velocity in radians per second about the world axes.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 angularVelocity);

  /// World pose of the body as the simulation has it.
  Vec3 Position() const;
  Quat Rotation() const;
  /// Teleports the body and its node.
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  /// Moves the body to `position` during the next step (kinematic bodies sweep others along).
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// A force applied at a world point: it also turns the body.
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  /// Torque in newton metres (Force, Impulse) or as a change of angular velocity in radians
  /// per second (Acceleration per second, VelocityChange at once).
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// A push away from `position`: full `force` at the centre, falling off linearly to zero at
  /// `radius` (a radius of 0 pushes with full force at any distance). The direction runs from
  /// the centre, lowered by `upwardsModifier` for the direction only, to the body.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsTypes();

  /// True when `v` is finite; otherwise logs that `what` was refused.
  bool Accept(Vec3 v, const char* what) const;
  bool Accept(Quat q, const char* what) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool continuousCollision_ = false;

  // While the body is outside a world (inactive node) its velocities wait here.
  Vec3 velocity_;
  Vec3 angularVelocity_;

  PhysicsWorld* world_ = nullptr;
  detail::BodySlot* slot_ = nullptr;
};

}  // namespace rg
