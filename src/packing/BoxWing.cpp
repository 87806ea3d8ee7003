/*
 * Lets the gripper take, hold and let go of a box wing that stays where it is. The grab steps turn
 * the gripper toward the aim marker and draw the target to the grab marker a share at a time, each
 * reporting completion only once it is close enough. Raise then hands the target to the bone
 * controller, and stick pushes reach Move, which turns them into distance for the path follower.
 * When the follower calls back, Break ends the pushing; OnRelease eases gripper and target back
 * and restores normal steering.
 */
#include "packing/BoxWing.h"

#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "movable/PointRelease.h"
#include "packing/BoxForward.h"
#include "packing/ControllerBoxBone.h"
#include "packing/LookAt.h"
#include "packing/WingPathFollower.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
// Shares of the way covered per frame at 60 fps; other frame rates keep the pace per second.
constexpr float kLookFactor = 0.2f;
constexpr float kReleaseTurnFactor = 0.2f;
constexpr float kReleaseMoveFactor = 0.1f;

float Share(float shareAt60) { return Mathf::FrameShare(shareAt60, Time::DeltaTime()); }
}  // namespace

void BoxWing::Awake() {
  boxForward = Node().GetComponentInParent<BoxForward>();
  lookAt = Node().GetComponentInParent<LookAt>();
  controllerBoxBone_ = Node().GetComponentInParent<ControllerBoxBone>();
  collider_ = Node().GetComponent<Collider>();
  pointGrab = Node().GetComponentInChildren<PointGrab>();
  pointRotation = Node().GetComponentInChildren<PointRotation>();
}

void BoxWing::Update() {
  if (!log) return;
  const Vec3 e = Node().EulerAngles();
  Log::Info(Log::Cat("BoxWing ", Node().Name(), ": ", e.x, " ", e.y, " ", e.z));
}

// A wing without a marker below it falls back to its own node, so the grab steps need no null
// checks.
Vec3 BoxWing::AimPoint() const { return pointRotation ? pointRotation->Node().Position() : Node().Position(); }
Vec3 BoxWing::GrabPoint() const { return pointGrab ? pointGrab->Node().Position() : Node().Position(); }

// Undoes what a finished fold leaves behind: the flag spent in OnRelease, and the push switch and
// collider turned off in Break.
void BoxWing::Reload() {
  isOneInvokeStartReleaseListener = true;
  isRotate = true;
  if (collider_) collider_->SetEnabled(true);
}

void BoxWing::Move(Vec3 direction, std::function<void(Vec3)> endMove) {
  if (!isRotate) return;
  // Replaced on every accepted push, so Break calls the callback of the latest one.
  endMove_ = std::move(endMove);
  // The stick is two-dimensional: its x stays x and its y becomes z, which keeps the push
  // horizontal.
  const Vec3 v{direction.x, 0.0f, direction.y};
  forward = boxForward ? boxForward->Forward() : Vec3::Forward();
  project = Vec3::Project(v, forward);
  // Multiplying by the forward's own component gives the push its sign relative to the box. With
  // forward (0, 0, -1), a stick of (0, -1) projects to z -1 and yields +1, while (0, 1) yields -1.
  // Inverse wings read the x axis instead.
  const float push = inverse ? project.x * forward.x : project.z * forward.z;
  if (!PathFollower) return;
  PathFollower->AddDistance(push, [self = Ref<BoxWing>(this)] {
    if (self) self->Break();
  });
}

void BoxWing::Break() {
  // Cleared before the callback runs, so any further push is refused by Move from here until
  // Reload.
  isRotate = false;
  if (collider_) collider_->SetEnabled(false);
  if (endMove_) endMove_(startPointWing);
}

void BoxWing::ReadyToGrab(IGripper& gripPoint, const Callback& completeListener) {
  SceneNode& grip = gripPoint.GripperNode();
  const Quat look = Quat::LookRotation(AimPoint() - grip.Position());
  if (Quat::Angle(look, grip.Rotation()) > 0.5f) {
    grip.SetRotation(Quat::Lerp(grip.Rotation(), look, Share(kLookFactor)));
    return;
  }
  if (completeListener) completeListener();
}

void BoxWing::TryStartGrab(IGripper& gripPoint, IGripTarget* target, const Callback& tryStartGrabCompleteListener) {
  SceneNode& grip = gripPoint.GripperNode();
  const Quat look = Quat::LookRotation(AimPoint() - grip.Position());
  bool aligned = true;
  // Ten times tighter than in ReadyToGrab: the coarse turn there starts the grab, and this one
  // finishes the aim.
  if (Quat::Angle(look, grip.Rotation()) > 0.05f) {
    grip.SetRotation(Quat::Lerp(grip.Rotation(), look, Share(kLookFactor)));
    aligned = false;
  }
  bool there = true;
  if (target) {
    SceneNode& t = target->TargetNode();
    const Vec3 grab = GrabPoint();
    if (Vec3::Distance(t.Position(), grab) > 0.005f) {
      // Kinematic keeps physics from moving the target while its position is written here;
      // OnRelease turns this off at the end.
      target->SetKinematic(true);
      t.SetPosition(Vec3::Lerp(t.Position(), grab, Share(kLookFactor)));
      there = false;
    }
  }
  if (aligned && there && tryStartGrabCompleteListener) tryStartGrabCompleteListener();
}

void BoxWing::OnGrab(SceneNode&, IGripTarget* target, Vec3) {
  if (target) target->SetKinematic(true);
}

void BoxWing::Raise(IGripper& gripPoint, IGripTarget* target) {
  gripPoint.GripperNode().SetRotation(Quat::LookRotation(AimPoint() - Node().Position()));
  if (!target) return;
  target->TargetNode().SetPosition(GrabPoint());
  // While a wing is held the stick folds it instead of moving the target.
  Target* steered = Target::Of(target);
  steered->state = Target::State::MoveBoxWings;
  steered->controllerBoxBone = controllerBoxBone_.get();
}

void BoxWing::TryStartRelease(IGripper&, IGripTarget*, GripPointState, const StateCallback& tryStartReleaseSuccess) {
  if (tryStartReleaseSuccess) tryStartReleaseSuccess(GripPointState::Release);
}

void BoxWing::OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                        const Callback& onReleaseListener) {
  // Release takes several calls while gripper and target ease back, but listeners must hear of it
  // once, because the bone controller counts a shut wing on it. The flag drops before the call and
  // stays down until Reload.
  if (isOneInvokeStartReleaseListener) {
    isOneInvokeStartReleaseListener = false;
    onStartReleaseListener.Invoke();
  }
  SceneNode& grip = gripPoint.GripperNode();
  bool turned = false;
  // Easing by shares never quite arrives, so the last degree is snapped; the target's last 0.05 is
  // closed the same way below.
  if (Quat::Angle(grip.LocalRotation(), Quat::Identity()) < 1.0f) {
    grip.SetLocalRotation(Quat::Identity());
    turned = true;
  } else {
    grip.SetLocalRotation(Quat::Slerp(grip.LocalRotation(), Quat::Identity(), Share(kReleaseTurnFactor)));
  }
  // Stays true without a target or release point, so the turn alone then decides when the release
  // ends.
  bool placed = true;
  if (target && pointRelease) {
    SceneNode& t = target->TargetNode();
    const Vec3 goal = pointRelease->Node().Position();
    if (Vec3::Distance(t.Position(), goal) < 0.05f) {
      t.SetPosition(goal);
    } else {
      t.SetPosition(Vec3::Slerp(t.Position(), goal, Share(kReleaseMoveFactor)));
      placed = false;
    }
  }
  // Both parts must have arrived in the same call; until then the target keeps its wing-folding
  // state and stays kinematic.
  if (!turned || !placed) return;
  if (target) {
    Target::Of(target)->state = Target::State::MoveObjects;
    target->SetKinematic(false);
  }
  gripPoint.SetState(GripPointState::None);
  if (onReleaseListener) onReleaseListener();
}

}  // namespace rg
