/*
 * Reaches nodes and bodies through the collider: a hit yields null once its collider is gone,
 * while a collision needs its collider set.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneNode.h"

namespace rg {

SceneNode& Collision::Node() const { return collider->Node(); }

RigidBody* RaycastHit::Rigidbody() const {
  Collider* c = collider.get();
  return c ? c->AttachedRigidbody() : nullptr;
}

SceneNode* RaycastHit::Node() const {
  Collider* c = collider.get();
  return c ? c->NodePtr() : nullptr;
}

}  // namespace rg
