/*
 * Moves the tape roll through its glide into place, its hold, the taping and its return. A tap
 * armed by ArmTap reaches OnTap, which either releases the roll or calls StartScotching; when the
 * approach ends the state becomes ReadyScotching, and the next Update starts the draw. The taping
 * state only moves forward and is never reset, so one roll tapes at most once. TryStartGrab and
 * OnGrab have to run before any taping, since they store the gripper, the target and whether the
 * box is painted.
 */
#include "packing/ScotchObject.h"

#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "packing/Box.h"
#include "packing/ControllerPaint.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {
// A share of the distance still left, not of the whole: from 5 units up, one step of 0.2 leaves 4
// and the next 3.2.
constexpr float kGlideFraction = 0.2f;
constexpr float kGrowSeconds = 0.5f;
constexpr float kPutBackSeconds = 0.5f;
}  // namespace

// Nothing ends the glide on arrival; it keeps pulling the roll to its place until a grab or a
// change of stage clears the stage.
void ScotchObject::Update() {
  if (statePaintingStage_ == StatePaintingStage::MoveToStart) {
    if (rg::TransformStart* start = TransformStart())
      Node().SetPosition(
          Vec3::Lerp(Node().Position(), start->Position(), Mathf::FrameShare(kGlideFraction, Time::DeltaTime())));
    return;
  }
  if (scotchingState_ != ScotchingState::ReadyScotching) return;
  // Advanced before the tween is built, so the following frames do not start a second draw.
  scotchingState_ = ScotchingState::Scotching;
  Target* target = target_.get();
  SceneNode* end = pointTargetScotching.get();
  if (!target || !end) return;
  // The roll may be gone by the time the draw ends, so the callback tests this reference before
  // using it.
  const Ref<ScotchObject> self(this);
  Tweens::NewSequence()
      .Append(Tweens::Move(&target->TargetNode(), end->Position(), kDrawSeconds))
      .AppendCallback([self] {
        if (self) InvokeAll(self->onScotchingEnd);
      });
}

void ScotchObject::Spawn() {
  statePaintingStage_ = StatePaintingStage::None;
  rg::TransformStart* start = TransformStart();
  if (!start) return;
  Node().SetParent(start->Parent(), true);
  Node().SetPositionAndRotation(start->Position() + Vec3{0, kHiddenHeight, 0}, start->Rotation());
}

void ScotchObject::OnStart() {
  MovedObject::OnStart();
  Spawn();
}

void ScotchObject::TryStartGrab(IGripper& gripPoint, IGripTarget* target,
                                const Callback& tryStartGrabCompleteListener) {
  // Kept because OnGrab is not given the gripper, and StartScotching later has to turn its node.
  gripPoint_ = &GripPoint::Of(gripPoint);
  MovedObject::TryStartGrab(gripPoint, target, tryStartGrabCompleteListener);
}

void ScotchObject::ArmTap(GripPoint& gripPoint) {
  SetActionInteract([self = Ref<ScotchObject>(this), grip = Ref<GripPoint>(&gripPoint)] {
    if (self && grip) self->OnTap(*grip);
  });
}

// The success callback is not called, so the request goes no further here; what happens next is
// left to the tap.
void ScotchObject::TryStartRelease(IGripper& gripPoint, IGripTarget*, GripPointState, const StateCallback&) {
  if (!ActionInteract()) ArmTap(GripPoint::Of(gripPoint));
}

void ScotchObject::Raise(IGripper& gripPoint, IGripTarget* target) {
  MovedObject::Raise(gripPoint, target);
  if (!ActionInteract()) ArmTap(GripPoint::Of(gripPoint));
}

void ScotchObject::OnTap(GripPoint& gripPoint) {
  using State = GripPointState;
  // Drops a tap left over from an earlier hold, and further taps once the draw has begun.
  if (gripPoint.CurrentObject() != this || scotchingState_ != ScotchingState::None) return;
  if (gripPoint.state() == State::ReadyToRelease && boxPainted_) {
    StartScotching();
    return;
  }
  if (gripPoint.state() == State::Raise || gripPoint.state() == State::ReadyToRelease) {
    Log::Info(boxPainted_ ? "The tape roll goes back to its place"
                          : "The box needs more paint before it is taped; the tape roll goes back to its place");
    gripPoint.SetState(State::Release);
  }
}

void ScotchObject::OnRelease(IGripper&, PointRelease*, IGripTarget*, const Callback& onReleaseListener) {
  if (rg::TransformStart* start = TransformStart()) {
    Node().SetParent(start->Parent(), true);
    Tweens::Move(&Node(), start->Position(), kPutBackSeconds);
    Tweens::Rotate(&Node(), start->Rotation().EulerAngles(), kPutBackSeconds);
    Tweens::Scale(&Node(), start->Scale(), kPutBackSeconds);
  }
  // Called at once, without waiting for the half-second return tweens.
  if (onReleaseListener) onReleaseListener();
}

void ScotchObject::StartScotching() {
  if (scotchingState_ != ScotchingState::None) return;
  Target* target = target_.get();
  GripPoint* grip = gripPoint_.get();
  SceneNode* start = pointTargetInStart.get();
  SceneNode* attitude = rotationTargetInStart.get();
  if (!target || !grip || !start || !attitude) return;
  // The seam is on the box: a box still turning would draw the tape off it.
  if (Scene* scene = GetScene())
    if (Box* box = scene->FindFirstObjectOfType<Box>()) box->HoldStill();
  // The target is locked before its move begins. The move and the gripper's turn start together
  // and both last 0.5 s, so the callback on the turn serves for both. With the 0.9 s draw,
  // `onScotchingEnd` comes about 1.4 s after this call.
  target->SetKinematic(true);
  Tweens::Move(&target->TargetNode(), start->Position(), kApproachSeconds);
  const Ref<ScotchObject> self(this);
  Tweens::NewSequence()
      .Append(Tweens::Rotate(&grip->Node(), attitude->Rotation().EulerAngles(), kApproachSeconds))
      .AppendCallback([self] {
        if (self) self->scotchingState_ = ScotchingState::ReadyScotching;
      });
}

void ScotchObject::OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) {
  target_ = Target::Of(target);
  // Without a paint controller the flag keeps its initial true, so a level with no painting can
  // still be taped.
  if (Scene* scene = GetScene())
    if (const ControllerPaint* paint = scene->FindFirstObjectOfType<ControllerPaint>())
      boxPainted_ = paint->IsBoxPainted();
  // A glide still running would have Update drag the held roll back toward its place.
  statePaintingStage_ = StatePaintingStage::None;
  MovedObject::OnGrab(parentTransform, target, positionStartGrab);
  InvokeAll(onGrab);
}

void ScotchObject::OnChangeStateLevel(Stage stage, bool) {
  if (stage == Stage::PaintingBox) {
    statePaintingStage_ = StatePaintingStage::MoveToStart;
    if (rg::TransformStart* start = TransformStart()) Tweens::Scale(&Node(), start->Scale(), kGrowSeconds);
    currentMovedState = MovedState::Active;
  } else {
    Spawn();
  }
}

}  // namespace rg
