#include "packing/ScotchObject.h"

#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {
constexpr float kGlideFraction = 0.2f;
constexpr float kGrowSeconds = 0.5f;
}  // namespace

void ScotchObject::Update() {
  if (_statePaintingStage == StatePaintingStage::MoveToStart) {
    if (rg::TransformStart* start = TransformStart())
      Node().SetPosition(
          Vec3::Lerp(Node().Position(), start->Position(), Mathf::FrameShare(kGlideFraction, Time::DeltaTime())));
    return;
  }
  if (_scotchingState != ScotchingState::ReadyScotching) return;
  _scotchingState = ScotchingState::Scotching;
  Target* target = _target.get();
  SceneNode* end = pointTargetScotching.get();
  if (!target || !end) return;
  const Ref<ScotchObject> self(this);
  Tweens::NewSequence()
      .Append(Tweens::Move(&target->Node(), end->Position(), kDrawSeconds))
      .AppendCallback([self] {
        if (self) InvokeAll(self->onScotchingEnd);
      });
}

void ScotchObject::Spawn() {
  _statePaintingStage = StatePaintingStage::None;
  rg::TransformStart* start = TransformStart();
  if (!start) return;
  Node().SetParent(start->Parent(), true);
  Node().SetPositionAndRotation(start->Position() + Vec3{0, kHiddenHeight, 0}, start->Rotation());
}

void ScotchObject::OnStart() {
  MovedObject::OnStart();
  Spawn();
}

void ScotchObject::TryStartGrab(GripPoint& gripPoint, Target* target, const Callback& tryStartGrabCompleteListener) {
  _gripPoint = &gripPoint;
  MovedObject::TryStartGrab(gripPoint, target, tryStartGrabCompleteListener);
}

void ScotchObject::TryStartRelease(GripPoint&, Target*, GripPointState, const StateCallback&) {
  const Ref<ScotchObject> self(this);
  SetActionInteract([self] {
    if (self) self->StartScotching();
  });
}

void ScotchObject::StartScotching() {
  if (_scotchingState != ScotchingState::None) return;
  Target* target = _target.get();
  GripPoint* grip = _gripPoint.get();
  SceneNode* start = pointTargetInStart.get();
  SceneNode* attitude = rotationTargetInStart.get();
  if (!target || !grip || !start || !attitude) return;
  target->SetKinematic(true);
  Tweens::Move(&target->Node(), start->Position(), kApproachSeconds);
  const Ref<ScotchObject> self(this);
  Tweens::NewSequence()
      .Append(Tweens::Rotate(&grip->Node(), attitude->Rotation().EulerAngles(), kApproachSeconds))
      .AppendCallback([self] {
        if (self) self->_scotchingState = ScotchingState::ReadyScotching;
      });
}

void ScotchObject::OnGrab(SceneNode& parentTransform, Target* target, Vec3 positionStartGrab) {
  _target = target;
  _statePaintingStage = StatePaintingStage::None;
  MovedObject::OnGrab(parentTransform, target, positionStartGrab);
  InvokeAll(onGrab);
}

void ScotchObject::OnChangeStateLevel(Stage stage, bool) {
  if (stage == Stage::PaintingBox) {
    _statePaintingStage = StatePaintingStage::MoveToStart;
    if (rg::TransformStart* start = TransformStart()) Tweens::Scale(&Node(), start->Scale(), kGrowSeconds);
    currentMovedState = MovedState::Active;
  } else {
    Spawn();
  }
}

}  // namespace rg
