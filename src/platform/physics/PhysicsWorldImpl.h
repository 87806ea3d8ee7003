#pragma once
// The state behind `PhysicsWorld`, shared by the physics sources.
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/HullCache.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"

namespace rg {

class SceneNode;

/// Decides which pairs of Bullet objects are worth a narrow-phase test: layers must collide,
/// a body never meets itself, and two colliders without a dynamic body meet only when one of
/// them is a trigger and the other moves with a body.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct PhysicsWorld::Impl {
  explicit Impl(const Scene& scene);
  ~Impl();

  // Bullet, in construction order; the filter outlives the broad phase that calls it.
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btCompoundShape emptyShape{false};  // stands in while a body's shape is being rebuilt

  std::vector<std::unique_ptr<detail::BodySlot>> bodies;
  std::vector<std::unique_ptr<detail::ColliderSlot>> colliders;
  detail::ContactTracker tracker;
  detail::HullCache hulls;

  std::uint32_t nextSerial = 1;
  bool ownershipDirty = false;  // bodies came or went: every collider looks for its body again
  bool aabbsStale = false;      // the last step moved bodies since the broad phase saw them
  bool anyNested = false;       // some body lies below another
  Vec3 gravity;
  bool gravityLogged = false;
  std::uint32_t layersVersion = 0;
  std::vector<SceneNode*> touched;                      // nodes whose change flags the sync consumed
  std::vector<std::pair<int, std::size_t>> writeOrder;  // (depth, body index), reused each step
  std::vector<detail::ColliderSlot*> overlapScratch;    // an overlap query's finds, reused

  // Scene graph into the world.
  void Sync();
  void SyncGravity();
  /// Whether another body lies above `b` (then poses are written back parents first).
  bool FindNesting(detail::BodySlot& b);
  void ResolveOwner(detail::ColliderSlot& c);
  void SetOwner(detail::ColliderSlot& c, detail::BodySlot* owner);
  void RebuildCollider(detail::ColliderSlot& c);
  void RebuildBody(detail::BodySlot& b);
  void ApplySettings(detail::BodySlot& b);
  /// The continuous-collision sweep of a dynamic body, sized to its shape; off otherwise.
  void ApplyContinuousCollision(detail::BodySlot& b);
  /// Takes a body out of Bullet until its next rebuild (its shape is about to change).
  void PullOut(detail::BodySlot& b);
  void PlaceStandalone(detail::ColliderSlot& c);
  void PlaceTriggers(detail::BodySlot& b);
  /// Wakes the dynamic bodies whose bounds meet `object`'s.
  void WakeAround(const btCollisionObject& object);
  void RemoveStandalone(detail::ColliderSlot& c);
  // Simulation back to the scene graph.
  void WriteBack();
  /// The broad phase's bounds of moving objects, brought up to date before a query.
  void RefreshBounds();
};

}  // namespace rg
