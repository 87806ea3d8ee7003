#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"

namespace rg {

class Collider;
class PhysicsWorld;

/// What the physics worlds of one engine share (see `Physics::Use`).
struct PhysicsSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
};

/// Queries against the physics of the active scene, and the gravity of its engine. Each query
/// first brings colliders that the scene graph moved this frame into the world. Layer masks
/// have one bit per layer (`Layers::GetMask`); triggers are reported unless told otherwise.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// Acceleration of every body that uses gravity in the current engine's worlds; they pick
  /// up a change at their next step.
  static Vec3 Gravity() { return settings_->gravity; }
  static void SetGravity(Vec3 gravity) { settings_->gravity = gravity; }
  /// The settings each engine keeps and makes current; null returns to those of no engine.
  using Settings = PhysicsSettings;
  static void Use(Settings* settings) { settings_ = settings ? settings : &unownedSettings_; }

  /// The world of the active scene (made on first use); null without an engine or scene.
  static PhysicsWorld* ActiveWorld();

  /// Closest collider along the ray from `origin` in `direction`; false when none is hit.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = Layers::kAll, QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = Layers::kAll, QueryTriggers triggers = QueryTriggers::Collide);
  /// Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            std::uint32_t layerMask = Layers::kAll,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  /// Every collider a sphere meets when swept along `direction`, nearest first.
  static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                               std::uint32_t layerMask = Layers::kAll,
                                               QueryTriggers triggers = QueryTriggers::Collide);
  /// The nearest collider a swept sphere meets; false when none.
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                         std::uint32_t layerMask = Layers::kAll, QueryTriggers triggers = QueryTriggers::Collide);
  /// Every collider touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask = Layers::kAll,
                                              QueryTriggers triggers = QueryTriggers::Collide);
  /// The same into `found` (emptied first), whose storage a caller asking every frame keeps.
  static void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found,
                            std::uint32_t layerMask = Layers::kAll, QueryTriggers triggers = QueryTriggers::Collide);

 private:
  static inline Settings unownedSettings_;
  static inline Settings* settings_ = &unownedSettings_;
};

}  // namespace rg
