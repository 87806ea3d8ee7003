/*
 * Keeps a Bullet dynamics world in step with a scene graph. Components register through slots that
 * link each one to its Bullet counterpart, and most changes merely set dirty flags. Sync then
 * consumes the flags in a fixed order: gravity and layers, body ownership, collider shapes, and
 * last the bodies that combine those shapes. Simulate runs Sync, takes one Bullet step and lets
 * WriteBack copy the resulting poses to the nodes, after which DispatchEvents reports contacts. A
 * solid collider below a body lives inside that body's shape, while triggers and static colliders
 * have a Bullet object of their own. Shapes are shared by raw pointer, so a Bullet object has to
 * let go of a shape before it is freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::ObjectInfo;

namespace {

// Removes the slot at `index` by moving the last one into its place; slots know their index.
template <class Slot>
void SwapRemove(std::vector<std::unique_ptr<Slot>>& slots, std::size_t index) {
  // With five slots and index 1, slot 4 moves to place 1 and learns its new index, then the
  // removed slot is destroyed at the back. Removing the last slot swaps it with itself, which is
  // harmless. Only the owning pointers move, so raw slot pointers held elsewhere stay valid.
  std::swap(slots[index], slots.back());
  slots[index]->index = index;
  slots.pop_back();
}

// Below these speeds (units and radians per second) for two seconds a body may fall asleep.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// Tests a pose before it reaches Bullet or a node. Callers keep the previous pose when it fails,
// except AddBody, which starts the new body at the identity.
bool Finite(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  const btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// Leaves the node's scale out, since a Bullet transform is rigid; the scale goes into the shape
// when RebuildCollider builds it.
btTransform NodePose(const SceneNode& n) { return ToBt(n.Position(), n.Rotation()); }

// Composes the local transforms from just below `bodyNode` down to `node`, outermost first,
// onto `pos`, `rot` and `scale`: walked up by recursion, so that nothing is allocated.
void ComposeBelow(const SceneNode& bodyNode, const SceneNode& node, Vec3& pos, Quat& rot, Vec3& scale) {
  // The recursion ends here, so the body node's own local transform is not applied.
  if (&node == &bodyNode) return;
  if (const SceneNode* parent = node.Parent()) ComposeBelow(bodyNode, *parent, pos, rot, scale);
  // Position comes first because a node's offset is scaled and turned by its ancestors, not by
  // itself. With no rotation, a body scale of 2, a child at x = 1 with scale 3 and a grandchild at
  // x = 1, the child lands at 2 and the grandchild at 2 + 6 * 1 = 8.
  pos = pos + rot * Vec3::Scale(scale, node.LocalPosition());
  rot = rot * node.LocalRotation();
  scale = Vec3::Scale(scale, node.LocalScale());
}

// Pose of `node` in the frame of `bodyNode` (an ancestor or the node itself), from the local
// transforms in between, so that moving the body alone leaves it bit for bit the same.
btTransform RelativePose(const SceneNode& bodyNode, const SceneNode& node) {
  // The exact identity matters: RebuildBody compares against it to use a lone shape without a
  // compound.
  if (&node == &bodyNode) return btTransform::getIdentity();
  Vec3 pos;
  Quat rot;
  // Starts from the body's world scale because the Bullet body carries none, so the offsets must
  // already be in world units.
  Vec3 scale = bodyNode.LossyScale();
  ComposeBelow(bodyNode, node, pos, rot, scale);
  return ToBt(pos, rot);
}

constexpr btScalar kAllowedCcdPenetration = 0.001f;

// Bullet damps by (1 - d)^dt per step; drag takes drag * dt of the velocity each fixed step.
float DampingFor(float drag) {
  // Solves (1 - d)^dt = 1 - drag * dt for d. If the fixed step were 0.02, a drag of 1 would keep
  // 0.98 of the velocity per step and give d = 1 - 0.98^50, about 0.64. A drag of 50 or more would
  // keep nothing and give full damping.
  const float keep = std::max(0.0f, 1.0f - drag * Time::kFixedDeltaTime);
  return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / Time::kFixedDeltaTime);
}

// A layer outside the range yields no bit, which avoids an invalid shift and makes the pair filter
// refuse the collider, since no mask can match it.
std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < Layers::kCount ? 1u << layer : 0u; }

ColliderSlot* SlotOfWrapper(const btCollisionObjectWrapper* w) {
  // Inside a compound the child shape names its collider, so the shape is asked first. The
  // object's info is the fallback and names a collider only for a standalone object or a body with
  // a single solid at the identity.
  if (auto* c = static_cast<ColliderSlot*>(w->getCollisionShape()->getUserPointer())) return c;
  auto* info = static_cast<ObjectInfo*>(w->getCollisionObject()->getUserPointer());
  return info ? info->collider : nullptr;
}

// Two touching colliders use the mean of their materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  // Bullet calls this for contact points of objects that carry the custom material flag, which
  // RebuildCollider and ApplySettings set. The values written here replace the combination Bullet
  // made from the objects' own friction and restitution: 0.6 against 0.2 gives 0.4.
  ColliderSlot* a = SlotOfWrapper(w0);
  ColliderSlot* b = SlotOfWrapper(w1);
  if (!a || !b) return false;
  const PhysicMaterial ma = a->collider->Material(), mb = b->collider->Material();
  cp.m_combinedFriction = 0.5f * (ma.friction + mb.friction);
  cp.m_combinedRestitution = 0.5f * (ma.bounciness + mb.bounciness);
  return true;
}

// The children of a body's shape keep their own layers.
bool ChildLayersCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
  // The broad phase sees a body only as the union of its colliders' layers. If a body has solids
  // on layers 3 and 5 and the other side collides only with 3, the pair passes there and the child
  // on layer 5 is dropped here. A shape without a slot is let through.
  auto* a = static_cast<const ColliderSlot*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderSlot*>(s1->getUserPointer());
  return !a || !b || Layers::Collide(a->layer, b->layer);
}

// What the pair filter needs to know about one Bullet object, in the same form for bodies and for
// standalone colliders.
struct Side {
  bool trigger, hasBody, dynamic;
  std::uint32_t layers, collides;
};

// A body without solids reports no layers and so pairs with nothing. A trigger owned by a dynamic
// body counts as having a body but not as dynamic, because its own object is moved by this code
// and not by the solver.
Side Describe(const ObjectInfo& info) {
  if (info.isBody) {
    const BodySlot& b = *info.body;
    return {false, true, !b.kinematic, b.solids.empty() ? 0u : b.layerSet, b.collideMask};
  }
  const ColliderSlot& c = *info.collider;
  return {c.trigger, c.owner != nullptr, false, LayerBit(c.layer), Layers::CollisionMask(c.layer)};
}

std::string Where(const Component& c) { return c.TypeName() + " on '" + c.Node().Path() + "'"; }

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* i0 = static_cast<ObjectInfo*>(o0->getUserPointer());
  auto* i1 = static_cast<ObjectInfo*>(o1->getUserPointer());
  if (!i0 || !i1) return true;
  // A body's triggers carry the same body pointer in their info, so this also keeps a body from
  // setting off its own triggers.
  if (i0->body && i0->body == i1->body) return false;
  const Side a = Describe(*i0), b = Describe(*i1);
  // Both directions must agree, and for bodies each side is a union over its solids; the exact
  // check per child comes later in ChildLayersCollide.
  if (!(a.collides & b.layers) || !(b.collides & a.layers)) return false;
  if (a.trigger || b.trigger) return a.hasBody || b.hasBody;
  // Two solids need at least one dynamic side, so a kinematic body against a static collider makes
  // no pair.
  return a.dynamic || b.dynamic;
}

// ---------------------------------------------------------------------------------------------
// Impl: lifetime

PhysicsWorld::Impl::Impl(const Scene& scene) : tracker(scene) {
  // Bullet then skips the bounds of inactive objects in each step. Code here that moves an object
  // already in the world must therefore refresh its bounds itself with updateSingleAabb.
  world.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // These three callbacks are process-wide globals in Bullet, shared by all worlds. Each world
  // installs the same functions, and they keep no state of their own, so several worlds can
  // coexist.
  gContactAddedCallback = &CombineMaterials;
  gCompoundChildShapePairCallback = &ChildLayersCollide;
  gCompoundCompoundChildShapePairCallback = &ChildLayersCollide;
  gravity = Physics::Gravity().IsFinite() ? Physics::Gravity() : PhysicsSettings{}.gravity;
  world.setGravity(ToBt(gravity));
  // Bullet ignores a continuous sweep's hit when the step moves less than this into the
  // surface; its default of 0.04 is a whole step of a centimetre-sized body.
  world.getDispatchInfo().m_allowedCcdPenetration = kAllowedCcdPenetration;
  layersVersion = Layers::Version();
}

// The slots are declared after the Bullet world and so are destroyed before it; their objects must
// be taken out first or the world would hold dangling pointers. Clearing the back pointers lets
// components outlive the world.
PhysicsWorld::Impl::~Impl() {
  for (auto& c : colliders) {
    if (c->objectInWorld) world.removeCollisionObject(c->object.get());
    c->collider->slot_ = nullptr;
    c->collider->world_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->rigid.get());
    b->body->slot_ = nullptr;
    b->body->world_ = nullptr;
  }
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(RigidBody& rb) {
  auto slot = std::make_unique<BodySlot>();
  BodySlot& b = *slot;
  b.body = &rb;
  b.index = impl_->bodies.size();
  b.info = {&b, nullptr, true};
  // No motion state is given: Sync and WriteBack exchange poses through the world transform
  // directly. The empty shape serves until RebuildBody gives the body its real one and adds it to
  // the world.
  btRigidBody::btRigidBodyConstructionInfo ci(rb.mass_, nullptr, &impl_->emptyShape);
  b.rigid = std::make_unique<btRigidBody>(ci);
  b.rigid->setUserPointer(&b.info);
  btTransform t = NodePose(rb.Node());
  if (!Finite(t)) t.setIdentity();
  b.rigid->setWorldTransform(t);
  b.rigid->setInterpolationWorldTransform(t);
  b.rigid->setLinearVelocity(ToBt(rb.velocity_));
  b.rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
  b.kinematic = rb.isKinematic_;
  rb.slot_ = &b;
  rb.world_ = this;
  impl_->bodies.push_back(std::move(slot));
  // Colliders at or below this node may belong to another body or to none, so the next Sync makes
  // them all look again.
  impl_->ownershipDirty = true;
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
  BodySlot* b = rb.slot_;
  if (!b) return;
  Impl& w = *impl_;
  if (b->inWorld) {
    // Must come before the removal, while shape and pose still tell where the body was; otherwise
    // sleeping bodies resting on it would hang in the air.
    w.WakeAround(*b->rigid);
    w.world.removeRigidBody(b->rigid.get());
  }
  // Its colliders go to the next body up, or become static, at the next sync. Colliders
  // assigned since the last sync are not in its lists yet, so look at every collider.
  for (auto& c : w.colliders)
    if (c->owner == b) {
      c->owner = nullptr;
      c->info.body = nullptr;
      c->shapeDirty = true;
    }
  w.ownershipDirty = true;
  // AddBody reads these fields, so a body that joins again starts at rest unless a velocity is set
  // in between.
  rb.velocity_ = {};
  rb.angularVelocity_ = {};
  rb.slot_ = nullptr;
  rb.world_ = nullptr;
  // Last, because this frees the slot that `b` points to.
  SwapRemove(w.bodies, b->index);
}

void PhysicsWorld::BodySettingsChanged(RigidBody& rb) {
  // Takes effect at once, without waiting for Sync. Without a slot nothing is lost, as the values
  // stay in the component and are read when the body is built.
  if (BodySlot* b = rb.slot_) impl_->ApplySettings(*b);
}

void PhysicsWorld::BodyKindChanged(RigidBody& rb) {
  BodySlot* b = rb.slot_;
  if (!b) return;
  // Neither the old velocity nor a pose difference should carry over into the other kind, so the
  // velocities are cleared and the interpolation pose is set to the current one.
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
  // A triangle mesh may ride a kinematic body but only its hull a dynamic one.
  for (ColliderSlot* c : b->solids)
    if (c->collider->Describe().kind == ShapeDesc::Kind::TriangleMesh) c->shapeDirty = true;
  impl_->PullOut(*b);
}

void PhysicsWorld::AddCollider(Collider& collider) {
  auto slot = std::make_unique<ColliderSlot>();
  ColliderSlot& c = *slot;
  c.collider = &collider;
  // Unlike the index, which changes when another slot is removed, the serial stays with the
  // collider for as long as it is registered. It therefore serves as the sort key of a body's
  // colliders and as the tracker's handle.
  c.serial = impl_->nextSerial++;
  c.index = impl_->colliders.size();
  c.info = {nullptr, &c, false};
  c.layer = collider.Node().Layer();
  c.scale = collider.Node().LossyScale();
  collider.slot_ = &c;
  collider.world_ = this;
  impl_->colliders.push_back(std::move(slot));
  impl_->ResolveOwner(c);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderSlot* c = collider.slot_;
  if (!c) return;
  Impl& w = *impl_;
  // Order matters: the standalone object leaves the world, then SetOwner pulls the body out while
  // the collider's shape still exists, and only the final SwapRemove frees that shape.
  w.RemoveStandalone(*c);
  w.SetOwner(*c, nullptr);
  w.tracker.Forget(c->serial);
  collider.slot_ = nullptr;
  collider.world_ = nullptr;
  SwapRemove(w.colliders, c->index);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  // Only marks the collider, so several changes between two syncs cost a single rebuild.
  if (ColliderSlot* c = collider.slot_) c->shapeDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Impl: scene graph into the world

void PhysicsWorld::Impl::ResolveOwner(ColliderSlot& c) {
  BodySlot* owner = nullptr;
  // Starts at the collider's own node and climbs, so the nearest body wins. A RigidBody without a
  // slot has not joined a world and is passed over in favour of one further up.
  for (SceneNode* n = c.collider->NodePtr(); n && !owner; n = n->Parent())
    for (const auto& comp : n->Components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->slot_) {
        owner = rb->slot_;
        break;
      }
  SetOwner(c, owner);
}

void PhysicsWorld::Impl::SetOwner(ColliderSlot& c, BodySlot* owner) {
  if (c.owner == owner) return;
  if (BodySlot* old = c.owner) {
    if (!c.trigger) PullOut(*old);  // its shape still holds this collider's shape
    std::erase(old->solids, &c);
    std::erase(old->triggers, &c);
    old->dirty = true;
  }
  // The new owner's lists are not touched here; RebuildCollider enters the collider there. The
  // rebuild is needed because the owner decides whether the shape must be convex and whether the
  // collider has its own object.
  c.owner = owner;
  c.info.body = owner;
  c.shapeDirty = true;
}

void PhysicsWorld::Impl::PullOut(BodySlot& b) {
  if (b.inWorld) {
    world.removeRigidBody(b.rigid.get());
    b.inWorld = false;
  }
  // The body is switched to the empty shape before the compound is freed, as it may still point to
  // it. Pose and velocity stay in the rigid body, so it carries on from them after the next
  // RebuildBody. Calling this twice is harmless.
  b.rigid->setCollisionShape(&emptyShape);
  b.compound.reset();
  b.info.collider = nullptr;
  b.dirty = true;
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderSlot& c) {
  if (!c.objectInWorld) return;
  WakeAround(*c.object);
  world.removeCollisionObject(c.object.get());
  c.objectInWorld = false;
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& object) {
  if (!object.getCollisionShape()) return;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // Resting bodies may keep a small gap, so the box is widened: an object whose top is at 1.0
  // still reaches a body whose bounds begin at 1.04. Only bounds are compared, so a body that is
  // merely near may be woken too.
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (auto* body = btRigidBody::upcast(o); body && !body->isStaticOrKinematicObject()) body->activate(true);
      return true;
    }
  } waker;
  broadphase.aabbTest(lo - pad, hi + pad, waker);
}

void PhysicsWorld::Impl::RebuildCollider(ColliderSlot& c) {
  Collider& col = *c.collider;
  SceneNode& node = col.Node();
  BodySlot* owner = c.owner;
  // `c.trigger` still holds the state of the last build here, while `col.IsTrigger()` is the new
  // one. A solid that has just become a trigger must still be taken out of its body's compound.
  if (owner && !c.trigger) PullOut(*owner);  // the old shape is about to go
  RemoveStandalone(c);

  const ShapeDesc desc = col.Describe();
  const bool needsConvex = owner && !owner->body->IsKinematic() && !col.IsTrigger();
  std::string problem;
  detail::BuiltShape built = detail::BuildShape(desc, node.LossyScale(), needsConvex, problem, &hulls);
  // The flag limits this error to once per slot, since rebuilds can be frequent.
  if (needsConvex && desc.kind == ShapeDesc::Kind::TriangleMesh && !c.dynamicHull) {
    c.dynamicHull = true;
    Log::Error(Log::Cat(Where(col),
                        ": a dynamic body cannot carry a triangle mesh; its convex hull "
                        "stands in (set convex, or make the body kinematic)"));
  }
  if (!problem.empty()) Log::Error(Log::Cat(Where(col), ": ", problem, "; a repaired shape stands in"));
  if (desc.kind == ShapeDesc::Kind::TriangleMesh && col.IsTrigger() && !needsConvex)
    Log::Error(Log::Cat(Where(col), ": a triangle mesh cannot be a trigger; set convex"));

  // The old Bullet object must let go of the old shape before it is freed.
  if (c.object) c.object->setCollisionShape(&emptyShape);
  c.shape = std::move(built.shape);
  c.mesh = std::move(built.mesh);
  c.offset = built.offset;
  // Lets the contact callbacks find the collider from a child shape inside a compound.
  c.shape->setUserPointer(&c);
  c.trigger = col.IsTrigger();
  c.layer = node.Layer();
  c.scale = node.LossyScale();
  c.shapeDirty = false;
  c.poseDirty = false;

  if (owner) {
    c.local = RelativePose(owner->body->Node(), node) * c.offset;
    auto& list = c.trigger ? owner->triggers : owner->solids;
    // Erased from both lists because the trigger flag may have flipped, then inserted by serial.
    // With 1, 4 and 7 in the list, rebuilding 4 puts it back before 7, so neither the order of
    // compound children nor the solid that comes first depends on which collider was rebuilt last.
    std::erase(owner->solids, &c);
    std::erase(owner->triggers, &c);
    list.insert(std::upper_bound(list.begin(), list.end(), &c,
                                 [](const ColliderSlot* x, const ColliderSlot* y) { return x->serial < y->serial; }),
                &c);
    owner->dirty = owner->dirty || !c.trigger;
  }
  // An owned solid takes part only through its body's shape; its former object has already left
  // the world above.
  if (owner && !c.trigger) {
    c.object.reset();
    return;
  }
  if (!c.object) c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  o.setUserPointer(&c.info);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // An owned trigger moves with its body and is therefore kinematic and kept awake, while an
  // unowned collider is static and marked as sleeping.
  flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  o.forceActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  const PhysicMaterial m = col.Material();
  o.setFriction(m.friction);
  o.setRestitution(m.bounciness);
  // Placed before it is added, so that it enters the broad phase with the right bounds. Both
  // filter masks are left wide open because PairFilter makes the decision.
  PlaceStandalone(c);
  world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c.objectInWorld = true;
  WakeAround(o);
}

void PhysicsWorld::Impl::PlaceStandalone(ColliderSlot& c) {
  btTransform t;
  // An owned trigger follows the pose of the simulated body and not that of its node, which may
  // lag behind until WriteBack.
  if (c.owner)
    t = c.owner->rigid->getWorldTransform() * c.local;
  else
    t = NodePose(c.collider->Node()) * c.offset;
  if (!Finite(t)) {
    if (!c.badPoseLogged)
      Log::Error(Log::Cat(Where(*c.collider), ": the node's pose is not finite; the collider stays where it was"));
    c.badPoseLogged = true;
    return;
  }
  c.badPoseLogged = false;
  c.object->setWorldTransform(t);
  c.object->setInterpolationWorldTransform(t);
  if (c.objectInWorld) world.updateSingleAabb(c.object.get());
}

void PhysicsWorld::Impl::PlaceTriggers(BodySlot& b) {
  // Bullet does not tie these objects to the body, so this has to run whenever the body's pose is
  // changed from here or by a step.
  for (ColliderSlot* c : b.triggers)
    if (c->object) PlaceStandalone(*c);
}

void PhysicsWorld::Impl::ApplySettings(BodySlot& b) {
  RigidBody& rb = *b.body;
  btRigidBody& r = *b.rigid;
  int flags = r.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rb.isKinematic_) {
    r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet expects a kinematic body to have zero mass, which also keeps forces and impulses from
    // moving it.
    r.setMassProps(0, btVector3(0, 0, 0));
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty()) {
      // No shape to weigh: the inertia of a ball of radius 0.5.
      const float i = 0.1f * rb.mass_;
      inertia.setValue(i, i, i);
    } else {
      r.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
    }
    r.setMassProps(rb.mass_, inertia);
    // A body that was kinematic still carries the state that forbids sleeping. Bullet's ordinary
    // state change does not override it, so it is forced, or the body could never fall asleep.
    if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
    r.activate(true);
  }
  r.updateInertiaTensor();
  r.setDamping(DampingFor(rb.drag_), DampingFor(rb.angularDrag_));
  if (rb.useGravity_ && !rb.isKinematic_) {
    r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(ToBt(gravity));
  } else {
    // Without this flag Bullet would hand the world's gravity to the body again, for example when
    // it is added to the world.
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(btVector3(0, 0, 0));
  }
  auto keep = [&](RigidbodyConstraints flag) { return HasAny(rb.constraints_, flag) ? 0.0f : 1.0f; };
  r.setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX), keep(RigidbodyConstraints::FreezePositionY),
                              keep(RigidbodyConstraints::FreezePositionZ)));
  r.setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX), keep(RigidbodyConstraints::FreezeRotationY),
                               keep(RigidbodyConstraints::FreezeRotationZ)));
  r.setSleepingThresholds(kSleepLinear, kSleepAngular);
  ApplyContinuousCollision(b);
  if (!b.solids.empty()) {
    // The solid with the lowest serial stands for the whole body; contacts between two known
    // colliders get their own mean in CombineMaterials.
    const PhysicMaterial m = b.solids.front()->collider->Material();
    r.setFriction(m.friction);
    r.setRestitution(m.bounciness);
  }
}

void PhysicsWorld::Impl::ApplyContinuousCollision(BodySlot& b) {
  btRigidBody& r = *b.rigid;
  if (!b.body->continuousCollision_ || b.body->isKinematic_ || b.solids.empty()) {
    // A threshold of zero switches Bullet's sweep off.
    r.setCcdMotionThreshold(0);
    r.setCcdSweptSphereRadius(0);
    return;
  }
  // A step longer than half the body's thinnest side is swept first with a ball a little
  // smaller than that half, which stops the body at the first surface on its way.
  btVector3 lo, hi;
  // The size is read from the shape now set on the body. For a box of 1 by 0.2 by 1, ignoring any
  // margin, the thinnest half is 0.1, so the threshold is 0.1 and the ball's radius 0.09.
  r.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * btScalar(0.5);
  const btScalar thinnest = std::min({half.x(), half.y(), half.z()});
  r.setCcdMotionThreshold(thinnest);
  r.setCcdSweptSphereRadius(thinnest * btScalar(0.9));
}

void PhysicsWorld::Impl::RebuildBody(BodySlot& b) {
  btRigidBody& r = *b.rigid;
  if (b.inWorld) {
    world.removeRigidBody(&r);
    b.inWorld = false;
  }
  btCollisionShape* shape = &emptyShape;
  std::unique_ptr<btCompoundShape> compound;
  b.info.collider = nullptr;
  // A lone solid at the body's origin is used directly, which spares the compound, and the info
  // then names its collider for SlotOfWrapper.
  if (b.solids.size() == 1 && b.solids.front()->local == btTransform::getIdentity()) {
    shape = b.solids.front()->shape.get();
    b.info.collider = b.solids.front();
  } else if (!b.solids.empty()) {
    // Only a compound of nine or more children gets a bounding tree.
    compound = std::make_unique<btCompoundShape>(b.solids.size() > 8);
    for (ColliderSlot* c : b.solids) compound->addChildShape(c->local, c->shape.get());
    shape = compound.get();
  }
  // The new shape is set before the old compound is released, so the body never points to a freed
  // one.
  r.setCollisionShape(shape);
  b.compound = std::move(compound);
  b.layerSet = 0;
  b.collideMask = 0;
  for (ColliderSlot* c : b.solids) {
    b.layerSet |= LayerBit(c->layer);
    b.collideMask |= Layers::CollisionMask(c->layer);
  }
  b.kinematic = b.body->isKinematic_;
  // Needs the new shape for inertia and sweep size, and has to precede addRigidBody, which sorts
  // the body in by its flags and mass.
  ApplySettings(b);
  world.addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  b.dirty = false;
  PlaceTriggers(b);
}

bool PhysicsWorld::Impl::FindNesting(BodySlot& b) {
  b.nested = false;
  // Any RigidBody component above counts, whether or not it has joined the world. At worst this
  // costs WriteBack a sort it did not need.
  for (SceneNode* n = b.body->Node().Parent(); n && !b.nested; n = n->Parent())
    b.nested = n->GetComponent<RigidBody>() != nullptr;
  return b.nested;
}

void PhysicsWorld::Impl::SyncGravity() {
  const Vec3 g = Physics::Gravity();
  if (g.x == gravity.x && g.y == gravity.y && g.z == gravity.z) return;
  if (!g.IsFinite()) {
    if (!gravityLogged)
      Log::Error(
          Log::Cat("the gravity is not finite (", g.x, ", ", g.y, ", ", g.z, "); the world keeps the gravity it had"));
    gravityLogged = true;
    return;
  }
  gravityLogged = false;
  gravity = g;
  world.setGravity(ToBt(g));
  for (auto& b : bodies) b->rigid->activate(true);
}

void PhysicsWorld::Impl::Sync() {
  SyncGravity();
  if (Layers::Version() != layersVersion) {
    layersVersion = Layers::Version();
    // Bullet asks the pair filter when a pair forms, so a changed layer table takes effect for
    // existing pairs only once the objects leave the world and enter again.
    for (auto& c : colliders) c->shapeDirty = true;
  }
  if (ownershipDirty) {
    ownershipDirty = false;
    anyNested = false;
    // FindNesting stands on the left of the `||` so that it runs for every body and refreshes each
    // one's own flag.
    for (auto& b : bodies) anyNested = FindNesting(*b) || anyNested;
    for (auto& c : colliders) ResolveOwner(*c);
  }

  // This pass only settles owners and marks what is stale; the next one rebuilds. Bodies come
  // last, so each compound is made from finished shapes.
  for (auto& cp : colliders) {
    ColliderSlot& c = *cp;
    SceneNode& n = c.collider->Node();
    if (n.Layer() != c.layer) {
      c.layer = n.Layer();
      c.shapeDirty = true;  // re-entering the world refilters its pairs
    }
    if (!n.HasChanged()) continue;
    // The flag is not cleared yet, because a body or another collider on the same node must still
    // see it further down.
    touched.push_back(&n);
    ResolveOwner(c);  // the node may have moved to another parent
    const Vec3 s = n.LossyScale();
    if (s.x != c.scale.x || s.y != c.scale.y || s.z != c.scale.z) c.shapeDirty = true;
    c.poseDirty = true;
  }
  for (auto& cp : colliders) {
    ColliderSlot& c = *cp;
    if (c.shapeDirty) {
      RebuildCollider(c);
      continue;
    }
    if (!c.poseDirty) continue;
    c.poseDirty = false;
    if (!c.owner) {
      // Wakes the neighbours at the old place, which may lose their support, and after the move
      // those at the new one.
      WakeAround(*c.object);
      PlaceStandalone(c);
      WakeAround(*c.object);
      continue;
    }
    const btTransform local = RelativePose(c.owner->body->Node(), c.collider->Node()) * c.offset;
    // When body and collider moved together, the relative pose is unchanged and nothing needs
    // rebuilding.
    if (local == c.local) continue;
    c.local = local;
    if (c.trigger)
      PlaceStandalone(c);
    else
      PullOut(*c.owner);
  }

  for (auto& bp : bodies) {
    BodySlot& b = *bp;
    SceneNode& n = b.body->Node();
    const bool moved = n.HasChanged();
    if (moved) {
      touched.push_back(&n);
      anyNested = FindNesting(b) || anyNested;  // it may have a new parent
    }
    if (b.dirty) RebuildBody(b);
    btRigidBody& r = *b.rigid;
    if (moved) {
      const btTransform t = NodePose(n);
      if (!Finite(t)) {
        if (!b.badPoseLogged)
          Log::Error(Log::Cat(Where(*b.body), ": the node's pose is not finite; the body stays where it was"));
        b.badPoseLogged = true;
      } else {
        b.badPoseLogged = false;
        r.setWorldTransform(t);
        // A moved dynamic body is teleported: both poses jump, so no motion is inferred. For a
        // kinematic body the interpolation pose stays behind, and Bullet derives from the
        // difference the velocity with which it pushes others.
        if (!b.kinematic) {
          r.setInterpolationWorldTransform(t);
          r.activate(true);
        }
        world.updateSingleAabb(&r);
        PlaceTriggers(b);
      }
    }
    if (b.movePosition || b.moveRotation) {
      // Starts from the current pose, so a request for position alone keeps the rotation and the
      // other way round. It comes after the node's own move and overrides it.
      btTransform t = r.getWorldTransform();
      if (b.movePosition) t.setOrigin(ToBt(b.targetPosition));
      if (b.moveRotation) t.setRotation(ToBt(b.targetRotation));
      b.movePosition = b.moveRotation = false;
      r.setWorldTransform(t);
      if (b.kinematic) {
        b.writeNode = true;  // the node takes the pose after the step
      } else {
        r.setInterpolationWorldTransform(t);
        r.activate(true);
        n.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        // Writing the pose marks the node as changed; listing it here keeps the next Sync from
        // taking that for a move from outside.
        touched.push_back(&n);
      }
      world.updateSingleAabb(&r);
      PlaceTriggers(b);
    }
  }
  for (SceneNode* n : touched) n->ClearChanged();
  touched.clear();
}

// ---------------------------------------------------------------------------------------------
// Impl: simulation back to the scene graph

void PhysicsWorld::Impl::WriteBack() {
  auto write = [&](BodySlot& b) {
    if (!b.inWorld) return;
    btRigidBody& r = *b.rigid;
    if (b.kinematic) {
      if (!b.writeNode) return;
      b.writeNode = false;
    } else if (!b.wasActive && !r.isActive()) {
      return;
    }
    const btTransform& t = r.getWorldTransform();
    if (!Finite(t)) {
      if (!b.badPoseLogged) Log::Error(Log::Cat(Where(*b.body), ": the simulation lost the body's pose"));
      b.badPoseLogged = true;
      return;
    }
    SceneNode& n = b.body->Node();
    n.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    // Clears the marks this write has just made, on the body's node and on its colliders' nodes,
    // so that the next Sync does not feed the simulated pose back as a teleport.
    n.ClearChanged();
    for (ColliderSlot* c : b.solids) c->collider->Node().ClearChanged();
    for (ColliderSlot* c : b.triggers) c->collider->Node().ClearChanged();
    PlaceTriggers(b);
  };
  if (!anyNested) {
    for (auto& b : bodies) write(*b);
    return;
  }
  // Parents first, so that a body below another keeps the pose it was simulated to. The
  // list is kept between steps and sorted with the slot index as tie-break (a stable order
  // without the buffer that stable_sort would allocate).
  writeOrder.clear();
  // Depth counts the ancestors, 0 for a node without a parent. If a child were written before its
  // parent, the parent's move would carry the child away from its simulated pose.
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    int depth = 0;
    for (SceneNode* n = bodies[i]->body->Node().Parent(); n; n = n->Parent()) ++depth;
    writeOrder.push_back({depth, i});
  }
  std::sort(writeOrder.begin(), writeOrder.end());
  for (const auto& [depth, index] : writeOrder) write(*bodies[index]);
}

void PhysicsWorld::Impl::RefreshBounds() {
  // Done on demand, so steps that no query follows do not pay for it.
  if (!aabbsStale) return;
  aabbsStale = false;
  world.updateAabbs();
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::FixedStep(Scene&, float dt) {
  Simulate(dt);
  DispatchEvents();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::Simulate(float dt) {
  Impl& w = *impl_;
  if (w.tracker.Dispatching()) {
    Log::Error("PhysicsWorld::Simulate called from a physics callback; the step is skipped");
    return;
  }
  // Comes before the loop below, because Sync may wake bodies, change velocities and bring bodies
  // into the world.
  w.Sync();
  for (auto& b : w.bodies) {
    if (!b->inWorld) continue;
    b->wasActive = b->rigid->isActive();
    if (!b->kinematic) b->preStepVelocity = FromBt(b->rigid->getLinearVelocity());
  }
  // One substep at most, with a length equal to `dt`, so Bullet takes a single step of exactly
  // that time and carries no remainder over.
  w.world.stepSimulation(dt, 1, dt);
  w.WriteBack();
  w.aabbsStale = true;
}

void PhysicsWorld::DispatchEvents() {
  Impl& w = *impl_;
  if (w.tracker.Dispatching()) return;  // a callback asked again: the running delivery goes on
  w.tracker.Collect(w.dispatcher);
  w.tracker.Dispatch();
}

}  // namespace rg
