#pragma once
#include <array>
#include <span>

#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace rg {

class Collider;
class RigidBody;
class SceneNode;

/// One point where two colliders touch, seen from one of them.
struct ContactPoint {
  Vec3 point;            // world position, between the two surfaces
  Vec3 normal;           // unit, from the other collider toward this one
  float separation = 0;  // negative while the two overlap
};

/// What a contact callback is told about the collider it touches. The pointers are valid
/// during the callback; keep a `Ref` to hold on to anything across frames.
struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;      // the other collider
  RigidBody* rigidbody = nullptr;    // the other collider's body; null when it is static
  Collider* thisCollider = nullptr;  // the collider of the receiving side
  /// Velocity of the other side minus that of this side, as they were before the step.
  Vec3 relativeVelocity;
  int contactCount = 0;  // 0 in exit events
  std::array<ContactPoint, kMaxContacts> contacts{};

  std::span<const ContactPoint> Contacts() const { return {contacts.data(), static_cast<std::size_t>(contactCount)}; }
  /// The other collider's node.
  SceneNode& Node() const;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// One collider met by a ray or a sphere cast. A cast that starts inside a convex collider
/// does not report it.
struct RaycastHit {
  Vec3 point;          // world position of the hit on the collider's surface
  Vec3 normal;         // unit surface normal at the hit, facing the caster
  float distance = 0;  // along the direction, from the origin
  Ref<Collider> collider;

  /// The collider's body, or null for a static collider (or when the collider is gone).
  RigidBody* Rigidbody() const;
  /// The collider's node, or null when the collider is gone.
  SceneNode* Node() const;
};

}  // namespace rg
