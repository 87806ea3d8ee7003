// Ray casts, sphere casts and overlap tests of `PhysicsWorld`.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace rg {

using detail::ColliderSlot;
using detail::ObjectInfo;

namespace {

// Casts further than this are cut short: Bullet's bounds do not take infinity, and float
// precision along the cast fades with its length.
constexpr float kMaxQueryDistance = 1000.0f;

// Decides which colliders a query reports, in two stages: MayAccept sorts out whole Bullet objects
// before the costly shape tests, and Accepts judges the single collider that was hit.
struct QueryFilter {
  std::uint32_t mask;
  QueryTriggers triggers;

  bool Accepts(const ColliderSlot& c) const {
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. With mask 4 only layer 2 passes.
    return c.layer >= 0 && c.layer < Layers::kCount && ((mask >> c.layer) & 1u) &&
           (!c.trigger || triggers == QueryTriggers::Collide);
  }
  // Broad test on a whole Bullet object; a body's children are judged one by one later.
  bool MayAccept(const btBroadphaseProxy* proxy) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return false;
    // A body can carry colliders on several layers, so one shared layer is enough to let it
    // through: layerSet 6 against mask 4 passes, and a hit on its layer 1 child is then turned
    // down by Accepts.
    if (info->isBody) return (info->body->layerSet & mask) != 0;
    return Accepts(*info->collider);
  }
};

// One raw hit. `fraction` runs from 0 at the start of the cast to 1 at its end.
struct Found {
  ColliderSlot* collider;
  float fraction;
  Vec3 point;
  Vec3 normal;
};

// Keeps the nearest hit of each collider, ordered by distance (then by age in the world).
void NearestFirst(std::vector<Found>& found) {
  // Sorting by serial puts the hits of one collider side by side with the nearest first, which is
  // what lets `unique` keep the right one. Hits A 0.6, B 0.3, A 0.4, with A older, become A 0.4, A
  // 0.6, B 0.3, then A 0.4, B 0.3, and after the second sort B 0.3, A 0.4.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.collider->serial != b.collider->serial ? a.collider->serial < b.collider->serial : a.fraction < b.fraction;
  });
  found.erase(
      std::unique(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.collider == b.collider; }),
      found.end());
  // Ties keep the age order of the first sort (as a stable sort would, without its buffer).
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial < b.collider->serial;
  });
}

// The hits of one ray cast or sweep, kept between queries so that a query allocates nothing
// once it has met as many colliders before (queries never nest: the collectors call no game
// code).
std::vector<Found>& RayHits() {
  // Ray casts and sweeps share this one list, so building a new collector discards the hits of the
  // previous one. Results have to be copied out before that.
  static std::vector<Found> hits;
  hits.clear();
  return hits;
}

RaycastHit ToHit(const Found& f, float length) {
  RaycastHit hit;
  hit.point = f.point;
  hit.normal = f.normal.Normalized();
  // A fraction of 0.25 on a cast of length 40 is a distance of 10. For a sweep this is how far the
  // sphere's centre travelled, not how far away the contact point lies.
  hit.distance = f.fraction * length;
  hit.collider = f.collider->collider;
  return hit;
}

// A ray's hit point lies on the ray, at the hit's distance.
RaycastHit ToRayHit(const Found& f, const Ray& ray, float length) {
  RaycastHit hit = ToHit(f, length);
  hit.point = ray.GetPoint(hit.distance);
  return hit;
}

// Collects ray hits in either of two ways: with `all` set the ray keeps its full length, otherwise
// each accepted hit shortens it to that point.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  bool all;
  std::vector<Found>& found;

  RayCollector(QueryFilter f, bool every) : filter(f), all(every), found(RayHits()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet puts the child's index in m_triangleIndex. On a mesh it is a
    // triangle number, which does no harm because ColliderOf returns the object's own collider
    // before looking at the index.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* c = detail::ColliderOf(r.m_collisionObject, child);
    // Returning the current fraction unchanged makes Bullet go on as if the refused collider were
    // not there, so it cannot hide one behind it.
    if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
    // A normal is a direction, so only the rotation part of the transform applies to it.
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The point stays empty here, since ToRayHit works it out from the distance.
    found.push_back({c, r.m_hitFraction, {}, FromBt(n)});
    if (all) return m_closestHitFraction;
    // Bullet skips whatever lies beyond this fraction. Farther hits met earlier are still in the
    // list, so the caller has to sort before taking the first.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  std::vector<Found>& found;

  explicit SweepCollector(QueryFilter f) : filter(f), found(RayHits()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* c = detail::ColliderOf(r.m_hitCollisionObject, child);
    // A sweep reports what it runs into, not what it starts inside.
    if (!c || !filter.Accepts(*c) || r.m_hitFraction <= 0) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    found.push_back({c, r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(n)});
    // The fraction is never lowered, so the sweep runs its full length and meets the colliders
    // behind the first one too.
    return m_closestHitFraction;
  }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<ColliderSlot*>& found;

  OverlapCollector(QueryFilter f, const btCollisionObject* p, std::vector<ColliderSlot*>& into)
      : filter(f), probe(p), found(into) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // A positive distance is a gap between the shapes; zero is touching and a negative value is
    // penetration, and both count as overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the probe as either of the two objects, so the other one is picked by
    // comparing pointers.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
    // The wrapper holds the shape that actually touched, so for a compound its user pointer names
    // the child's slot directly. Without a pointer the object's own collider is used, and -1 rules
    // out any child.
    auto* c = static_cast<ColliderSlot*>(other->getCollisionShape()->getUserPointer());
    if (!c) c = detail::ColliderOf(other->getCollisionObject(), -1);
    if (c && filter.Accepts(*c)) found.push_back(c);
    return 0;
  }
};

// Returns true when the query must be dropped, so callers can leave at once; `ok` is the result of
// their input check.
bool RefuseQuery(const char* query, bool ok) {
  if (!ok) Log::Error(Log::Cat("Physics::", query, ": refused a query with non-finite input"));
  return !ok;
}

// Infinity becomes 1000 and 5 stays 5. Zero and negative lengths pass through, and the casts
// answer them with no hits.
float CastLength(float maxDistance) {
  return std::isnan(maxDistance) ? 0.0f : std::min(maxDistance, kMaxQueryDistance);
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                           QueryTriggers triggers) {
  // Only NaN is refused as a distance, because infinity is the default and is cut short by
  // CastLength.
  if (RefuseQuery("Raycast", ray.origin.IsFinite() && ray.direction.IsFinite() && !std::isnan(maxDistance)))
    return false;
  const float length = CastLength(maxDistance);
  if (length <= 0 || ray.direction.SqrMagnitude() == 0) return false;
  // Both calls have to come before the ray test, or it would run against the places colliders had
  // before the scene graph moved them.
  impl_->Sync();
  impl_->RefreshBounds();
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
  RayCollector cb({layerMask, triggers}, false);
  impl_->world.rayTest(from, to, cb);
  if (cb.found.empty()) return false;
  NearestFirst(cb.found);
  hit = ToRayHit(cb.found.front(), ray, length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  if (RefuseQuery("RaycastAll", ray.origin.IsFinite() && ray.direction.IsFinite() && !std::isnan(maxDistance)))
    return out;
  const float length = CastLength(maxDistance);
  if (length <= 0 || ray.direction.SqrMagnitude() == 0) return out;
  impl_->Sync();
  impl_->RefreshBounds();
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
  RayCollector cb({layerMask, triggers}, true);
  impl_->world.rayTest(from, to, cb);
  NearestFirst(cb.found);
  out.reserve(cb.found.size());
  for (const Found& f : cb.found) out.push_back(ToRayHit(f, ray, length));
  return out;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    std::uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  if (RefuseQuery("SphereCastAll",
                  origin.IsFinite() && direction.IsFinite() && std::isfinite(radius) && !std::isnan(maxDistance)))
    return out;
  // With a unit direction, `length` is the real distance swept, so fraction times length is right
  // however long the caller's vector was.
  const Vec3 dir = direction.Normalized();
  const float length = CastLength(maxDistance);
  if (length <= 0 || radius <= 0 || dir.SqrMagnitude() == 0) return out;
  impl_->Sync();
  impl_->RefreshBounds();
  btSphereShape sphere(radius);
  const btTransform from = ToBt(origin, Quat::Identity());
  const btTransform to = ToBt(origin + dir * length, Quat::Identity());
  SweepCollector cb({layerMask, triggers});
  impl_->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
  NearestFirst(cb.found);
  out.reserve(cb.found.size());
  for (const Found& f : cb.found) out.push_back(ToHit(f, length));
  return out;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, std::uint32_t layerMask,
                                 QueryTriggers triggers) {
  // On refused input or a radius of 0 or less, `found` is left as it came in; this method never
  // empties it.
  if (RefuseQuery("OverlapSphere", center.IsFinite() && std::isfinite(radius))) return;
  if (radius <= 0) return;
  impl_->Sync();
  impl_->RefreshBounds();
  btSphereShape sphere(radius);
  // The probe lives on the stack and is never added to the world; contactTest only compares it
  // with the objects there.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBt(center, Quat::Identity()));
  std::vector<ColliderSlot*>& slots = impl_->overlapScratch;
  slots.clear();
  OverlapCollector cb({layerMask, triggers}, &probe, slots);
  impl_->world.contactTest(&probe, cb);
  // One collider can report several contact points. Ordering by serial brings its repeats together
  // for `unique`, and gives callers a stable order, oldest in the world first.
  std::sort(slots.begin(), slots.end(), [](const ColliderSlot* a, const ColliderSlot* b) { return a->serial < b->serial; });
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  for (ColliderSlot* c : slots) found.push_back(c->collider);
}

}  // namespace rg
