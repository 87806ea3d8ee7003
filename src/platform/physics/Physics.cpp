/*
 * Passes static physics queries on to the world of the current scene. The world is looked up anew
 * for each query, so a scene change takes effect with the next one, and without a scene a query
 * reports a miss or an empty list. The simpler forms build on the fuller ones, which keeps the
 * filtering and ordering rules in the world itself.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"

namespace rg {

PhysicsWorld* Physics::ActiveWorld() {
  Scene* scene = SceneHost::CurrentScene();
  return scene ? &scene->System<PhysicsWorld>() : nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggers triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggers triggers) {
  PhysicsWorld* w = ActiveWorld();
  // Without a world the call stops here and `hit` keeps what the caller had in it.
  return w && w->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
  PhysicsWorld* w = ActiveWorld();
  return w ? w->RaycastAll(Ray(origin, direction), maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = ActiveWorld();
  return w ? w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggers triggers) {
  // Gathers every hit of the sweep and keeps the first, which is the nearest because the world
  // sorts them by distance. On a miss `hit` is left as it was.
  std::vector<RaycastHit> hits = SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> found;
  OverlapSphere(center, radius, found, layerMask, triggers);
  return found;
}

void Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, std::uint32_t layerMask,
                            QueryTriggers triggers) {
  // The world's version only appends, and returns early on bad input, so the list must be emptied
  // here to hold this query's colliders alone.
  found.clear();
  if (PhysicsWorld* w = ActiveWorld()) w->OverlapSphere(center, radius, found, layerMask, triggers);
}

}  // namespace rg
