#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneSystem.h"

namespace rg {

class Collider;
class RigidBody;
class Scene;

/// The physics of one scene, on Bullet. Each fixed step it brings what the scene graph moved
/// into the simulation, takes one step, writes the poses of dynamic bodies back to their nodes
/// and delivers trigger and contact events. Colliders and bodies join it when they become
/// active and enabled and leave it when they stop being so.
class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(Scene& scene, float dt) override;

  /// One step of `dt`: scene graph into the world, simulation, poses back to the nodes.
  void Simulate(float dt);
  /// Compares the touching pairs with those of the last dispatch and delivers the trigger
  /// and contact events (enter, stay, exit) to the components of both sides.
  void DispatchEvents();
  /// Brings what the scene graph moved or changed into the world without stepping; every
  /// query does this first.
  void SyncTransforms();

  /// Closest collider along the ray within `maxDistance`; false when there is none.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask, QueryTriggers triggers);
  /// Every collider along the ray, nearest first, each once.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                     QueryTriggers triggers);
  /// Every collider that a sphere of `radius` meets when swept from `origin` along
  /// `direction` for `maxDistance`, nearest first, each once. Colliders the sphere overlaps
  /// where it starts are not reported.
  std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                        std::uint32_t layerMask, QueryTriggers triggers);
  /// Every collider touching or inside the sphere, in the order they joined the world, added
  /// to `found`.
  void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, std::uint32_t layerMask,
                     QueryTriggers triggers);

  /// Bodies and colliders currently in the world.
  int BodyCount() const;
  int ColliderCount() const;

  struct Impl;

 private:
  friend class RigidBody;
  friend class Collider;

  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  /// Mass, drag, gravity or constraints changed.
  void BodySettingsChanged(RigidBody& body);
  /// Kinematic flag changed: the body re-enters the world as the other kind.
  void BodyKindChanged(RigidBody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  /// Geometry or trigger flag changed.
  void ColliderChanged(Collider& collider);

  std::unique_ptr<Impl> impl_;
};

}  // namespace rg
