#pragma once
// The Bullet side of bodies and colliders, kept by the physics world. Only the physics
// sources include this header.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace rg {

class Collider;
class Component;
class RigidBody;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

namespace detail {

struct BodySlot;
struct ColliderSlot;

/// What a Bullet collision object stands for; it is the object's user pointer.
struct ObjectInfo {
  BodySlot* body = nullptr;          // the body the object moves with, if any
  ColliderSlot* collider = nullptr;  // the collider it is; null for a body's compound shape
  bool isBody = false;               // the body's own object rather than a collider's
};

struct ColliderSlot {
  Collider* collider = nullptr;
  std::uint32_t serial = 0;  // new for every entry into the world; names the collider in pairs
  BodySlot* owner = nullptr;
  std::size_t index = 0;  // in the world's list

  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;             // triangle data of a triangle-mesh shape
  btTransform offset = btTransform::getIdentity();  // the collider's centre in its node's frame
  /// Own collision object: static colliders and triggers. Solid colliders of a body are
  /// children of the body's shape instead.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  ObjectInfo info;

  btTransform local = btTransform::getIdentity();  // pose in the owner body's frame
  int layer = 0;
  Vec3 scale{1, 1, 1};
  bool trigger = false;      // as built
  bool dynamicHull = false;  // a triangle mesh replaced by its hull on a dynamic body
  bool shapeDirty = true;
  bool poseDirty = true;
  bool badPoseLogged = false;

  // Components that may hear this collider's events (its node's and its body's, physics
  // components aside), good while the scene's structure and the owner stay as they were.
  std::vector<Component*> listeners;
  std::uint64_t listenersVersion = ~std::uint64_t{0};
  const BodySlot* listenersOwner = nullptr;
};

struct BodySlot {
  RigidBody* body = nullptr;
  std::size_t index = 0;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;  // when the shape is not one collider as it is
  std::vector<ColliderSlot*> solids;
  std::vector<ColliderSlot*> triggers;
  ObjectInfo info;

  std::uint32_t layerSet = 0;     // layers of the solid colliders
  std::uint32_t collideMask = 0;  // layers those collide with
  bool inWorld = false;
  bool dirty = true;       // shape, mass or kind to rebuild, and to re-enter the world
  bool kinematic = false;  // as built
  bool wasActive = false;  // awake when the last step began
  bool nested = false;     // has a body above it
  bool badPoseLogged = false;
  Vec3 preStepVelocity;

  bool writeNode = false;  // a kinematic move to hand to the node after the step
  bool movePosition = false, moveRotation = false;
  Vec3 targetPosition;
  Quat targetRotation;
};

/// The collider a Bullet object stands for: its own, or the child of a body's compound shape
/// named by `childIndex`. Null for anything else.
inline ColliderSlot* ColliderOf(const btCollisionObject* object, int childIndex) {
  auto* info = static_cast<ObjectInfo*>(object->getUserPointer());
  if (!info) return nullptr;
  if (info->collider) return info->collider;
  BodySlot* body = info->body;
  if (!body || !body->compound || childIndex < 0 || childIndex >= body->compound->getNumChildShapes()) return nullptr;
  return static_cast<ColliderSlot*>(body->compound->getChildShape(childIndex)->getUserPointer());
}

}  // namespace detail
}  // namespace rg
