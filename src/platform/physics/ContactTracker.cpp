#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace rg::detail {

namespace {

Vec3 SideVelocity(const ColliderSlot& c) {
  if (!c.owner || !c.owner->inWorld) return {};
  return c.owner->kinematic ? FromBt(c.owner->rigid->getLinearVelocity()) : c.owner->preStepVelocity;
}

std::uint64_t PairKey(std::uint32_t lo, std::uint32_t hi, bool trigger) {
  return (static_cast<std::uint64_t>(lo) << 32) | (static_cast<std::uint64_t>(hi) << 1) | (trigger ? 1u : 0u);
}

// Colliders and bodies have no use for events; every other component may.
bool PhysicsOnly(const Component& c) {
  // Compares exact dynamic types, so a class derived from one of these still counts as a listener.
  const std::type_info& t = typeid(c);
  return t == typeid(BoxCollider) || t == typeid(SphereCollider) || t == typeid(CapsuleCollider) ||
         t == typeid(MeshCollider) || t == typeid(RigidBody);
}

const char* HookName(bool trigger, bool enter, bool stay) {
  if (trigger) return enter ? "OnTriggerEnter" : stay ? "OnTriggerStay" : "OnTriggerExit";
  return enter ? "OnCollisionEnter" : stay ? "OnCollisionStay" : "OnCollisionExit";
}

// Bullet keeps a manifold's points from step to step and drops one only when it drifts
// sideways or opens a gap: a point of a collider that moved straight out along the normal
// stays with a growing depth, and the pair would overlap for ever. A trigger needs no
// history, so its points go once read, and the next step's narrow phase finds them afresh.
// Pairs of two sleeping objects skip that phase and keep theirs, as they keep their overlap.
void ExpirePoints(btPersistentManifold& m) {
  if (m.getBody0()->isActive() || m.getBody1()->isActive()) m.clearManifold();
}

}  // namespace

// Triggers count real overlap; solids count as touching within the contact offset. Fills
// `k` with the points of a solid pair, as the collider with the lower serial sees them.
bool ContactTracker::ReadPoints(const btPersistentManifold& m, bool trigger, bool zeroFirst, Contacts& k) {
  const float limit = trigger ? 0.0f : kContactOffset;
  bool touching = false;
  for (int j = 0; j < m.getNumContacts() && k.count < Collision::kMaxContacts; ++j) {
    const btManifoldPoint& pt = m.getContactPoint(j);
    if (pt.getDistance() >= limit) continue;
    touching = true;
    if (trigger) break;  // triggers report no contact points
    ContactPoint& cp = k.points[static_cast<std::size_t>(k.count++)];
    cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from body 1 toward body 0.
    const Vec3 toZero = FromBt(pt.m_normalWorldOnB);
    cp.normal = zeroFirst ? toZero : -toZero;
    cp.separation = pt.getDistance();
  }
  return touching;
}

void ContactTracker::Forget(std::uint32_t serial) { forgotten_.push_back(serial); }

const std::vector<Component*>& ContactTracker::Listeners(ColliderSlot& c) {
  // The owner is part of the cache check because the body's node contributes listeners too.
  if (c.listenersVersion == scene_.StructureVersion() && c.listenersOwner == c.owner) [[likely]]
    return c.listeners;
  return FindListeners(c);
}

const std::vector<Component*>& ContactTracker::FindListeners(ColliderSlot& c) {
  const std::uint64_t version = scene_.StructureVersion();
  c.listeners.clear();
  SceneNode* nodes[2] = {c.collider->NodePtr(), nullptr};
  // A body on the collider's own node adds no second node, or its components would be called twice
  // per event.
  if (c.owner && c.owner->body->NodePtr() != nodes[0]) nodes[1] = c.owner->body->NodePtr();
  for (SceneNode* node : nodes)
    if (node)
      for (const auto& comp : node->Components())
        if (!PhysicsOnly(*comp)) c.listeners.push_back(comp.get());
  c.listenersVersion = version;
  c.listenersOwner = c.owner;
  return c.listeners;
}

bool ContactTracker::Forgotten(std::uint32_t serial) const {
  return !forgotten_.empty() && std::find(forgotten_.begin(), forgotten_.end(), serial) != forgotten_.end();
}

// A pair stops reporting as soon as either collider leaves the world or is doomed to.
bool ContactTracker::Gone(const Pair& p) const {
  // The serials come first: once a collider is forgotten, its slot must not be read through p.a or
  // p.b.
  return Forgotten(p.serialA) || Forgotten(p.serialB) || p.a->collider->IsDestroyRequested() ||
         p.b->collider->IsDestroyRequested();
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  std::swap(previous_, current_);
  std::swap(previousContacts_, currentContacts_);
  if (!forgotten_.empty()) {
    std::sort(forgotten_.begin(), forgotten_.end());
    std::erase_if(previous_, [&](const Pair& p) {
      return std::binary_search(forgotten_.begin(), forgotten_.end(), p.serialA) ||
             std::binary_search(forgotten_.begin(), forgotten_.end(), p.serialB);
    });
    forgotten_.clear();
  }

  current_.clear();
  currentContacts_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    // The manifolds are cold by now: ask for the next ones early.
    if (i + 4 < manifolds) __builtin_prefetch(dispatcher.getManifoldByIndexInternal(i + 4));
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderSlot* c0 = ColliderOf(m->getBody0(), first.m_index0);
    ColliderSlot* c1 = ColliderOf(m->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    const bool trigger = c0->trigger || c1->trigger;
    const bool zeroFirst = c0->serial < c1->serial;
    const bool heard = !Listeners(*c0).empty() || !Listeners(*c1).empty();
    Contacts k;
    const bool touching = heard && ReadPoints(*m, trigger, zeroFirst, k);
    if (trigger) ExpirePoints(*m);
    if (!touching) continue;
    Pair p;
    p.a = zeroFirst ? c0 : c1;
    p.b = zeroFirst ? c1 : c0;
    p.serialA = p.a->serial;
    p.serialB = p.b->serial;
    p.trigger = trigger;
    p.key = PairKey(p.serialA, p.serialB, trigger);
    p.contacts = static_cast<std::uint32_t>(currentContacts_.size());
    k.relativeVelocity = SideVelocity(*p.b) - SideVelocity(*p.a);
    currentContacts_.push_back(k);
    current_.push_back(p);
  }
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  current_.erase(
      std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
      current_.end());

  // Merge the two sorted lists, then lay the events out by kind and phase.
  for (auto& bucket : buckets_) bucket.clear();
  auto put = [&](Phase phase, const Pair& pair, const std::vector<Contacts>& contacts) {
    buckets_[(pair.trigger ? 0 : 3) + static_cast<std::size_t>(phase)].push_back(
        {phase, &pair, &contacts[pair.contacts]});
  };
  std::size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      put(Phase::Exit, previous_[i++], previousContacts_);
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      put(Phase::Enter, current_[j++], currentContacts_);
    } else {
      put(Phase::Stay, current_[j++], currentContacts_);
      ++i;
    }
  }
  events_.clear();
  for (const auto& bucket : buckets_) events_.insert(events_.end(), bucket.begin(), bucket.end());
}

void ContactTracker::Dispatch() {
  dispatching_ = true;
  for (const Event& e : events_) Deliver(e);
  // Cleared so that a second call without a new Collect delivers nothing.
  events_.clear();
  dispatching_ = false;
}

void ContactTracker::Deliver(const Event& e) {
  if (Gone(*e.pair)) return;
  // Side b hears nothing if a hook of side a removed or doomed either collider.
  if (!DeliverSide(e, true)) return;
  DeliverSide(e, false);
}

// Calls the hooks of one side; false once either collider has left the world meanwhile.
bool ContactTracker::DeliverSide(const Event& e, bool sideA) {
  const Pair& p = *e.pair;
  const Phase phase = e.phase;
  ColliderSlot* self = sideA ? p.a : p.b;
  ColliderSlot* other = sideA ? p.b : p.a;
  if (Listeners(*self).empty()) return true;
  Collider& selfCollider = *self->collider;
  Collider& otherCollider = *other->collider;

  // Stays at its defaults for triggers, whose hooks receive just the other collider.
  Collision collision;
  if (!p.trigger) {
    const Contacts& k = *e.contacts;
    collision.collider = &otherCollider;
    collision.rigidbody = other->owner ? other->owner->body : nullptr;
    collision.thisCollider = &selfCollider;
    // Contact data is stored as side a sees it, so side b gets the velocity and the normals
    // negated.
    collision.relativeVelocity = sideA ? k.relativeVelocity : -k.relativeVelocity;
    collision.contactCount = phase == Phase::Exit ? 0 : k.count;
    for (int i = 0; i < collision.contactCount; ++i) {
      ContactPoint cp = k.points[static_cast<std::size_t>(i)];
      if (!sideA) cp.normal = -cp.normal;
      collision.contacts[static_cast<std::size_t>(i)] = cp;
    }
  }

  const char* hook = HookName(p.trigger, phase == Phase::Enter, phase == Phase::Stay);
  // Hooks may add components (never free them within the frame): take the list afresh after
  // each call and go on where we were.
  for (std::size_t i = 0; i < Listeners(*self).size(); ++i) {
    Component* c = Listeners(*self)[i];
    if (!c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
    Scene::Guard(*c, hook, [&] {
      if (p.trigger) {
        if (phase == Phase::Enter)
          c->OnTriggerEnter(otherCollider);
        else if (phase == Phase::Stay)
          c->OnTriggerStay(otherCollider);
        else
          c->OnTriggerExit(otherCollider);
      } else {
        if (phase == Phase::Enter)
          c->OnCollisionEnter(collision);
        else if (phase == Phase::Stay)
          c->OnCollisionStay(collision);
        else
          c->OnCollisionExit(collision);
      }
    });
    if (Gone(p)) return false;
  }
  return true;
}

}  // namespace rg::detail
