/*
 * Carries out the object's side of the gripper protocol and then looks after the object once it
 * has been let go. The gripper calls the steps frame by frame: the aiming steps turn it and draw
 * its target in, OnGrab attaches the object, and TryStartRelease parks an action that a tap sets
 * off through Interact. OnRelease frees the body and arms a watch, which FixedUpdate settles by
 * leaving the object where it lies or spawning it again. currentMovedState links the two ends: a
 * released object ignores the aiming steps until Spawn makes it active.
 */
#include "movable/MovedObject.h"

#include <cmath>

#include "common/Wait.h"
#include "movable/PointRelease.h"
#include "movable/SoftBall.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"

namespace rg {

void MovedObject::Awake() {
  OnAwake();
  FindParts();
}

// Any of the three may be missing, which is why the methods below test them before use.
void MovedObject::FindParts() {
  rigidbody = Node().GetComponent<RigidBody>();
  collider_ = Node().GetComponent<Collider>();
  pointHint_ = Node().GetComponentInChildren<PointHint>(true);
}

void MovedObject::Start() {
  transformStart_ = Node().GetComponent<rg::TransformStart>();
  OnStart();
  // The object may be destroyed during the wait, so the callback holds a Ref and tests it. The
  // hand is looked up only when the wait ends; if there is none then, the object gets no tap
  // subscription, as nothing here tries again.
  StartRoutine(Wait::ForSeconds(1.0f, [self = Ref<MovedObject>(this)] {
    const IInteractTaps* hand = SceneSingleton<IInteractTaps>::Current();
    Action<>* interact = hand ? hand->InteractTap() : nullptr;
    if (!self || !interact) return;
    interact->Add(*self, [object = self.get()] { object->Interact(); });
  }));
}

void MovedObject::OnStart() {
  currentMovedState = MovedState::Active;
  pointGrab = Node().GetComponentInChildren<PointGrab>();
  pointRotation = Node().GetComponentInChildren<PointRotation>();
}

void MovedObject::OnCollisionEnter(const Collision& collision) {
  if (SceneNode* ball = SoftBallOf(collision.Node())) PhysicsUtils::GenerateExplosion(*ball, 0.4f, 1.0f);
}

SceneNode* MovedObject::SoftBallOf(SceneNode& other) { return other.GetComponent<SoftBall>() ? &other : nullptr; }

Quat MovedObject::LookFrom(const IGripper& gripPoint, Vec3 point) {
  // The claw hangs below the gripper's node: it faces the object by turning about the
  // vertical only and stays upright, so that at the grab point the object sits between its
  // fingers. A point below the gripper (or nearly so) gives no heading: the gripper keeps
  // its own.
  const SceneNode& grip = gripPoint.GripperNode();
  Vec3 heading = point - grip.Position();
  heading.y = 0;
  // With the gripper at (0, 3, 0) and the point at (0.01, 1, 0.01), the flattened heading is about
  // 0.014 long, under 0.02, so the gripper's own forward direction is used.
  if (heading.Magnitude() < kAimHeadingMinDistance) {
    heading = grip.Forward();
    heading.y = 0;
  }
  return Quat::LookRotation(heading);
}

void MovedObject::ReadyToGrab(IGripper& gripPoint, const Callback& completeListener) {
  if (currentMovedState != MovedState::Active) return;
  SceneNode& grip = gripPoint.GripperNode();
  const Vec3 aim = pointRotation ? pointRotation->Node().Position() : Node().Position();
  const Quat look = LookFrom(gripPoint, aim);
  // Turning and reporting exclude each other within a call: the listener runs only on frames that
  // begin within 2 degrees, and again on each such frame.
  if (Quat::Angle(look, grip.Rotation()) > 2.0f) {
    grip.SetRotation(Quat::Lerp(grip.Rotation(), look, Mathf::FrameShare(kAlignShare, Time::DeltaTime())));
    return;
  }
  if (completeListener) completeListener();
}

void MovedObject::TryStartGrab(IGripper& gripPoint, IGripTarget* target, const Callback& tryStartGrabCompleteListener) {
  if (currentMovedState != MovedState::Active) return;
  const float factor = Mathf::FrameShare(kAlignShare, Time::DeltaTime());
  SceneNode& grip = gripPoint.GripperNode();
  const Vec3 aim = pointRotation ? pointRotation->Node().Position() : Node().Position();
  const Quat look = LookFrom(gripPoint, aim);
  bool aligned = false;
  if (Quat::Angle(look, grip.Rotation()) > 1.0f) {
    grip.SetRotation(Quat::Lerp(grip.Rotation(), look, factor));
  } else {
    grip.SetRotation(look);
    aligned = true;
  }
  // Stays false without a target, so the listener is then never called.
  bool there = false;
  if (target) {
    SceneNode& t = target->TargetNode();
    const Vec3 grab = pointGrab ? pointGrab->Node().Position() : Node().Position();
    // At 60 fps a step leaves 60 percent of the distance: a target 1 unit from a still grab point
    // is about 0.017 away after eight steps, and the ninth call snaps it into place.
    if (Vec3::Distance(t.Position(), grab) > 0.02f) {
      // Physics must not move the target while it is placed by hand; OnGrab hands it back at the
      // end of its tween.
      target->SetKinematic(true);
      t.SetPosition(Vec3::Lerp(t.Position(), grab, factor));
    } else {
      t.SetPosition(grab);
      there = true;
    }
  }
  if (aligned && there && tryStartGrabCompleteListener) tryStartGrabCompleteListener();
}

void MovedObject::OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) {
  Node().SetParent(&parentTransform, true);
  if (!target) return;
  // The target is a component: held by reference, its release is skipped once it is gone.
  const auto* owner = dynamic_cast<const Object*>(target);
  Ref<IGripTarget> held = owner ? Ref<IGripTarget>(target, *owner) : Ref<IGripTarget>();
  Tweens::NewSequence().Append(Tweens::Move(&target->TargetNode(), positionStartGrab, 0.5f)).AppendCallback([held] {
    if (held) held->SetKinematic(false);
  });
}

void MovedObject::Raise(IGripper& gripPoint, IGripTarget*) {
  SceneNode& grip = gripPoint.GripperNode();
  const Vec3 f = grip.Forward();
  const Quat holding = Quat::Euler(f.x, 0.0f, f.z);
  // The turn is eased only until the angle drops below 5 degrees. The flag then goes down, and
  // later calls set the rotation directly.
  if (isOneLookedInRaise && Quat::Angle(grip.Rotation(), holding) >= 5.0f) {
    grip.SetRotation(Quat::Slerp(grip.Rotation(), holding, Mathf::FrameShare(kRaiseShare, Time::DeltaTime())));
    return;
  }
  isOneLookedInRaise = false;
  grip.SetRotation(holding);
}

void MovedObject::TryStartRelease(IGripper&, IGripTarget*, GripPointState,
                                  const StateCallback& tryStartReleaseSuccess) {
  // Nothing is released here. The action waits for Interact, and a call on the next frame merely
  // replaces it with a fresh one.
  actionInteract_ = [tryStartReleaseSuccess] {
    if (tryStartReleaseSuccess) tryStartReleaseSuccess(GripPointState::Release);
  };
}

void MovedObject::OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget*,
                            const Callback& onReleaseListener) {
  currentMovedState = MovedState::Inactive;
  SlerpIdentity(gripPoint);
  SceneNode& grip = gripPoint.GripperNode();
  // The frames before this point only turn the gripper back, and the object stays attached
  // meanwhile. From 10 degrees at 60 fps, where each step leaves three quarters of the angle, the
  // fourteenth call gets to about 0.18 and goes on to the drop.
  if (Quat::Angle(grip.LocalRotation(), Quat::Identity()) >= 0.2f) return;
  grip.SetLocalRotation(Quat::Identity());
  Node().SetParent(pointRelease ? &pointRelease->Node() : nullptr, true);
  // The collider has to be solid before the body starts to fall, because a trigger would let it
  // pass through whatever lies below.
  if (Collider* collider = collider_.get()) collider->SetTrigger(false);
  if (RigidBody* body = rigidbody.get()) {
    body->SetUseGravity(true);
    body->SetKinematic(false);
  }
  WatchDrop(pointRelease);
  if (onReleaseListener) onReleaseListener();
}

void MovedObject::WatchDrop(PointRelease* pointRelease) {
  watchingDrop_ = true;
  droppedAt_ = pointRelease;
  restingSeconds_ = 0;
}

void MovedObject::FixedUpdate() {
  RigidBody* body = rigidbody.get();
  rg::TransformStart* start = transformStart_.get();
  // A kinematic body is being carried or stands where Spawn put it, so there is no fall to judge.
  if (!body || !start || body->IsKinematic()) return;
  const float drop = start->Position().y - Node().Position().y;
  // This comes before the resting test because a body in free fall never slows down enough to pass
  // that one.
  if (drop > kFallenOutOfTheWorld) {
    ReturnToStart("fell out of the world");
    return;
  }
  // One step at or above the speed limit starts the count again, so the second at rest must be
  // unbroken.
  restingSeconds_ = body->Velocity().Magnitude() < kRestingSpeed ? restingSeconds_ + Time::DeltaTime() : 0.0f;
  if (restingSeconds_ < kRestingSeconds) return;
  // This applies to any free body, dropped or knocked off. With a start height of 1, settling at
  // 0.6 is a drop of 0.4 and sends it back; settling at 0.8 does not.
  if (drop > kFallenBelowStart) {
    ReturnToStart("came to rest below the table");
    return;
  }
  if (!watchingDrop_) return;
  // The place is judged once per drop; a later nudge at the same height is not held against the
  // object.
  watchingDrop_ = false;
  if (!RestsAtItsPlace()) ReturnToStart("came to rest outside the place it was let go at");
}

bool MovedObject::RestsAtItsPlace() const {
  PointRelease* place = droppedAt_.get();
  if (!place) return false;
  const BoxCollider* box = place->Node().GetComponent<BoxCollider>();
  if (!box) return true;  // a place without a box gives no footprint to judge by
  const SceneNode& at = place->Node();
  const Vec3 local = at.InverseTransformPoint(Node().Position()) - box->Center();
  const Vec3 scale = at.LossyScale();
  auto within = [](float offset, float size, float axisScale) {
    const float s = std::abs(axisScale);
    // The offset is in the place's local units, so the margin is divided by the scale. For a size
    // of 1 at scale 2 the limit is 0.5 + 0.05 = 0.55, which is 1.1 in world units: half the box
    // plus 0.1. An axis scaled to almost nothing counts as inside, which avoids dividing by zero.
    return s < 1e-6f || std::abs(offset) <= size / 2 + kPlaceMargin / s;
  };
  return within(local.x, box->Size().x, scale.x) && within(local.z, box->Size().z, scale.z);
}

void MovedObject::ReturnToStart(const char* why) {
  Log::Info(Log::Cat("'", Node().Path(), "' ", why, "; it goes back to its start"));
  watchingDrop_ = false;
  Spawn();
}

void MovedObject::Spawn() {
  currentMovedState = MovedState::Active;
  watchingDrop_ = false;
  if (rg::TransformStart* start = transformStart_.get()) {
    // The parent is set first because the local scale written below is relative to it.
    Node().SetParent(start->Parent(), false);
    Node().SetPositionAndRotation(start->Position(), start->Rotation());
    Node().SetLocalScale(Vec3::Zero());
    Tweens::Scale(&Node(), start->Scale(), 0.5f);
  }
  if (RigidBody* body = rigidbody.get()) {
    // Being kinematic again also keeps FixedUpdate away from the object until the next release.
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
  if (Collider* collider = collider_.get()) collider->SetEnabled(true);
}

void MovedObject::ActivateHint() {
  if (currentMovedState == MovedState::Active && pointHint_) pointHint_->Activate();
}

void MovedObject::DeactivateHind() {
  if (pointHint_) pointHint_->Deactivate();
}

void MovedObject::SlerpIdentity(IGripper& gripPoint) {
  SceneNode& grip = gripPoint.GripperNode();
  grip.SetLocalRotation(
      Quat::Slerp(grip.LocalRotation(), Quat::Identity(), Mathf::FrameShare(0.25f, Time::DeltaTime())));
}

void MovedObject::Interact() {
  // The action is taken out and the member cleared before the call, so an action that stores a new
  // one does not have it wiped afterwards.
  auto action = std::move(actionInteract_);
  actionInteract_ = nullptr;
  if (action) action();
}

void PhysicsUtils::GenerateExplosion(SceneNode& transform, float force, float radius) {
  const Vec3 centre = transform.Position();
  static std::vector<Collider*> found;  // a bump each frame allocates nothing; one thread plays
  Physics::OverlapSphere(centre, radius, found);
  // A body with several colliders in the sphere is pushed once for each of them; colliders without
  // a body are passed over.
  for (Collider* collider : found)
    if (RigidBody* body = collider->AttachedRigidbody()) body->AddExplosionForce(force, centre, radius, 3.0f);
}

}  // namespace rg
