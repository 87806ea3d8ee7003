/*
 * Brings the gripper and the target to a slice in small steps, and puts a slice back on its board
 * when it ends up lying below it. The two approach methods work by repeated calls: each closes a
 * share of the remaining gap, and the listener runs on a call that finds nothing left to close. On
 * the physics step a free slice is measured against its board's release box, and enough unbroken
 * time at rest below it leads to Spawn, which needs the board given through KeepOn.
 */
#include "food/SliceFood.h"

#include <algorithm>
#include <cmath>

#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
// How fast the gripper turns and the target steps toward the slice, per second.
constexpr float kApproachRate = 24.0f;
}  // namespace

void SliceFood::OnAwake() {
  PreparedFoodObject::OnAwake();
  SetMeshLayer(ControllerScene::LayerName(ControllerScene::Layer::PackObject));
}

Vec3 SliceFood::Axis() const {
  switch (side) {
    case Side::Up:
      return Node().Up();
    case Side::Forward:
      return Node().Forward();
    case Side::Right:
      break;
  }
  return Node().Right();
}

Vec3 SliceFood::GetPointGrab() const {
  const Vec3 a = Axis() * distance;
  const Vec3 c = Node().Position();
  const Vec3 plus = c + a;
  const Vec3 minus = c - a;
  // With the centre at height 1, the axis straight up and `distance` 0.1, the ends lie at 1.1 and
  // 0.9 and the first wins; an exact tie takes `minus`.
  return plus.y > minus.y ? plus : minus;
}

void SliceFood::ReadyToGrab(IGripper& gripPoint, const Callback& completeListener) {
  if (movedState() != MovedState::Active) return;
  SceneNode& grip = gripPoint.GripperNode();
  const Quat look = LookFrom(gripPoint, GetPointRotation());
  if (Quat::Angle(grip.Rotation(), look) > 2.0f) {
    grip.SetRotation(Quat::Lerp(grip.Rotation(), look, SmoothingShare(kApproachRate)));
    return;
  }
  if (completeListener) completeListener();
}

void SliceFood::TryStartGrab(IGripper& gripPoint, IGripTarget* target, const Callback& tryStartGrabCompleteListener) {
  if (movedState() != MovedState::Active) return;
  const float factor = SmoothingShare(kApproachRate);
  bool corrected = false;
  SceneNode& grip = gripPoint.GripperNode();
  const Quat look = LookFrom(gripPoint, GetPointRotation());
  if (Quat::Angle(grip.Rotation(), look) > 1.0f) {
    grip.SetRotation(Quat::Lerp(grip.Rotation(), look, factor));
    corrected = true;
  }
  if (target) {
    SceneNode& t = target->TargetNode();
    const Vec3 grab = GetPointGrab();
    if (Vec3::Distance(t.Position(), grab) > 0.02f) {
      // Kinematic before it is moved, so that physics does not pull the target off its path
      // between two calls.
      target->SetKinematic(true);
      t.SetPosition(Vec3::Lerp(t.Position(), grab, factor));
      corrected = true;
    }
  }
  if (!corrected && tryStartGrabCompleteListener) tryStartGrabCompleteListener();
}

void SliceFood::FixedUpdate() {
  PreparedFoodObject::FixedUpdate();
  const RigidBody* body = rigidbody.get();
  if (!board_ || !body || body->IsKinematic() || movedState() != MovedState::Active) {
    belowBoardSeconds_ = 0;
    return;
  }
  const bool resting = body->Velocity().Magnitude() < kRestingSpeed;
  // A single step of movement, or one above the margin, starts the count again, so separate short
  // dips never add up.
  belowBoardSeconds_ = resting && BoardLocal().y < -kBoardMargin ? belowBoardSeconds_ + Time::DeltaTime() : 0.0f;
  if (belowBoardSeconds_ < kRestingSeconds) return;
  Log::Info(Log::Cat("'", Node().Path(), "' came to rest below its board; it goes back onto the board"));
  Spawn();
}

void SliceFood::Spawn() {
  PreparedFoodObject::Spawn();
  belowBoardSeconds_ = 0;
  const PointRelease* board = board_.get();
  const BoxCollider* box = board ? board->Node().GetComponent<BoxCollider>() : nullptr;
  if (!box || !rigidbody) return;
  // Dropped from the top of the board's release box, over the board where it was cut, kept
  // to the middle half of the box so that it does not roll off the edge again.
  const Vec3 local = BoardLocal();
  // A quarter of the full size is half of the half-width: a box 0.4 wide lets x range from -0.1 to
  // 0.1.
  const Vec3 inner = box->Size() * 0.25f;
  const Vec3 above(std::clamp(local.x, -inner.x, inner.x), box->Size().y, std::clamp(local.z, -inner.z, inner.z));
  Node().SetPosition(board->Node().TransformPoint(box->Center() - Vec3(0, box->Size().y * 0.5f, 0) + above));
  rigidbody->SetKinematic(false);
  rigidbody->SetUseGravity(true);
}

Vec3 SliceFood::BoardLocal() const {
  const PointRelease* board = board_.get();
  const BoxCollider* box = board ? board->Node().GetComponent<BoxCollider>() : nullptr;
  if (!box) return Vec3::Zero();  // a board without a box: nothing to judge by
  // Moves the origin from the box's centre to the middle of its bottom. With centre height 0.1 and
  // size 0.2, a slice at -0.05 in the board's space gives -0.05 - 0.1 + 0.1 = -0.05, past the 0.03
  // margin.
  return board->Node().InverseTransformPoint(Node().Position()) - box->Center() + Vec3(0, box->Size().y * 0.5f, 0);
}

void SliceFood::OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) {
  PreparedFoodObject::OnGrab(parentTransform, target, positionStartGrab);
  // Being kinematic also keeps the count in FixedUpdate at zero while the slice is held.
  if (rigidbody) rigidbody->SetKinematic(true);
}

}  // namespace rg
