/*
 * Turns a falling seed into a fixed part of the dish once it hits a food that has one.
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
  rigidbody_ = Node().GetComponent<RigidBody>();
  meshCollider_ = Node().GetComponent<MeshCollider>();
}

void ParticleFromJar::OnCollisionEnter(const Collision& collision) {
  if (stuck_ || !collision.rigidbody) return;
  auto* food = collision.rigidbody->Node().GetComponent<PreparedFoodObject>();
  Dish* dish = food ? food->dish() : nullptr;
  if (!dish) return;
  // Set ahead of the destroying, so a further collision cannot attach the seed or destroy its
  // parts a second time.
  stuck_ = true;
  Node().SetParent(&dish->Node(), true);
  if (RigidBody* body = rigidbody_.get()) Destroy(body);
  if (MeshCollider* collider = meshCollider_.get()) Destroy(collider);
}

}  // namespace rg
