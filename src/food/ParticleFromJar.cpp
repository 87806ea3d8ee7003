/*
 * Glues a falling seed to the dish on its first contact with a prepared food that belongs to one,
 * then removes its physics.
 */
#include "food/ParticleFromJar.h"

#include "food/Dish.h"
#include "food/PreparedFoodObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void ParticleFromJar::Awake() {
  _rigidbody = Node().GetComponent<RigidBody>();
  _meshCollider = Node().GetComponent<MeshCollider>();
}

void ParticleFromJar::OnCollisionEnter(const Collision& collision) {
  if (_stuck || !collision.rigidbody) return;
  auto* food = collision.rigidbody->Node().GetComponent<PreparedFoodObject>();
  // A food that is on no dish gives null here, and the seed stays loose, free to stick at a later
  // contact.
  Dish* dish = food ? food->dish() : nullptr;
  if (!dish) return;
  _stuck = true;
  Node().SetParent(&dish->Node(), true);
  if (RigidBody* body = _rigidbody.get()) Destroy(body);
  if (MeshCollider* collider = _meshCollider.get()) Destroy(collider);
}

}  // namespace rg
