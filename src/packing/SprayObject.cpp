/*
 * Takes a spray can through its glide into the rack, its hold and its return, and feeds the
 * scene's paint controller while the can is raised. Raise passes on the can's nozzle and colour
 * and turns painting on, so the controller follows whichever can was raised last. Update moves the
 * can only in the MoveToStart stage; grabbing, releasing and respawning all clear that stage, so
 * the glide does not compete with the hand or the return tweens.
 */
#include "packing/SprayObject.h"

#include <algorithm>

#include "hand/GripPoint.h"
#include "packing/ControllerPaint.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {
constexpr float kTweenSeconds = 0.5f;
constexpr float kGlideFraction = 0.2f;
// Below this gap to the aim the gradual turn ends and the gripper is set straight onto it.
constexpr float kLockAngle = 5.0f;
// The share of the turn onto the aim per 60 fps frame (10 per second).
constexpr float kTurnShare = 10.0f / 60.0f;
}  // namespace

void SprayObject::Awake() {
  OnAwake();
  currentMovedState = MovedState::Inactive;
  if (Scene* scene = GetScene()) controllerPaint_ = scene->FindFirstObjectOfType<ControllerPaint>(true);
  // Added to the current position, so this step is meant to run once. Spawn measures from the
  // recorded start instead and can be repeated without the can climbing higher.
  Node().SetPosition(Node().Position() + Vec3{0, kHiddenHeight, 0});
}

void SprayObject::Update() {
  if (statePaintingStage_ != StatePaintingStage::MoveToStart) return;
  if (rg::TransformStart* start = TransformStart())
    Node().SetPosition(
        Vec3::Lerp(Node().Position(), start->Position(), Mathf::FrameShare(kGlideFraction, Time::DeltaTime())));
}

void SprayObject::Spawn() {
  statePaintingStage_ = StatePaintingStage::None;
  rg::TransformStart* start = TransformStart();
  if (!start) return;
  Node().SetParent(start->Parent(), true);
  Node().SetPositionAndRotation(start->Position() + Vec3{0, kHiddenHeight, 0}, start->Rotation());
  Tweens::Scale(&Node(), start->Scale(), kTweenSeconds);
}

void SprayObject::OnStart() {
  MovedObject::OnStart();
  // The paint is the second material, so a renderer with only one is left as it is. That material
  // is cloned before being coloured, because other cans may share it and would change colour too.
  if (MeshRenderer* renderer = Node().GetComponentInChildren<MeshRenderer>(true);
      renderer && renderer->sharedMaterials.size() > 1 && renderer->sharedMaterials[1]) {
    auto paint = renderer->sharedMaterials[1]->Clone();
    paint->color = color;
    renderer->sharedMaterials[1] = paint;
  }
  if (ParticleSystem* spray = Node().GetComponentInChildren<ParticleSystem>(true)) spray->color = color;
}

void SprayObject::OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) {
  statePaintingStage_ = StatePaintingStage::None;
  // Each new hold begins with the gradual turn again.
  isOneLookedInRaise = true;
  MovedObject::OnGrab(parentTransform, target, positionStartGrab);
  InvokeAll(onGrab);
}

void SprayObject::Raise(IGripper& gripPoint, IGripTarget*) {
  // Armed only when no tap is set, since Raise runs repeatedly during a hold. PutBack itself
  // rejects a tap that has outlived its hold.
  if (!ActionInteract())
    SetActionInteract([self = Ref<SprayObject>(this), grip = Ref<GripPoint>(&GripPoint::Of(gripPoint))] {
      if (self && grip) self->PutBack(*grip);
    });
  ControllerPaint* paint = controllerPaint_.get();
  if (!paint) return;
  SceneNode& grip = gripPoint.GripperNode();
  if (SceneNode* aimPoint = paint->pointTargetRay.get()) {
    const Quat aim = Quat::LookRotation(aimPoint->Position() - grip.Position());
    // With a share of 1/6 per frame and a still aim, a gap of 30 shrinks to 25, then 20.8, and to
    // about 4.8 after ten steps; that is under 5, so the next call locks on.
    if (isOneLookedInRaise && Quat::Angle(grip.Rotation(), aim) >= kLockAngle) {
      grip.SetRotation(Quat::Slerp(grip.Rotation(), aim, Mathf::FrameShare(kTurnShare, Time::DeltaTime())));
    } else {
      // Once on the aim the gripper follows it rigidly for the rest of the hold.
      isOneLookedInRaise = false;
      grip.SetRotation(aim);
    }
  }
  // Nozzle and colour are set before painting is turned on, so it does not start with those of the
  // previous can.
  paint->SetPointStartRay(pointSpray.get());
  paint->SetColor(color);
  paint->SetIsPaint(true);
}

void SprayObject::PutBack(GripPoint& gripPoint) {
  if (gripPoint.state() != GripPointState::Raise || gripPoint.CurrentObject() != this) return;
  // Gliding home from beside the box, the nozzle would streak the paint across it.
  if (ControllerPaint* paint = controllerPaint_.get()) paint->SetIsPaint(false);
  gripPoint.SetState(GripPointState::Release);
}

void SprayObject::OnRelease(IGripper& gripPoint, PointRelease*, IGripTarget*, const Callback& onReleaseListener) {
  SceneNode& grip = gripPoint.GripperNode();
  // Measured before the can is reparented and its return begins; with no `pointRotation` the can's
  // own position serves.
  const Vec3 aimBack = (pointRotation ? pointRotation->Node().Position() : Node().Position()) - grip.Position();
  if (rg::TransformStart* start = TransformStart()) {
    Node().SetParent(start->Parent(), true);
    Tweens::Move(&Node(), start->Position(), kTweenSeconds);
    Tweens::Rotate(&Node(), start->Rotation().EulerAngles(), kTweenSeconds);
    Tweens::Scale(&Node(), start->Scale(), kTweenSeconds);
  }
  statePaintingStage_ = StatePaintingStage::None;
  grip.SetRotation(Quat::LookRotation(aimBack));
  // Painting stays on: the released can's nozzle still paints where it reaches a surface.
  InvokeAll(onRelease);
  if (onReleaseListener) onReleaseListener();
}

// Awake left the can inactive, and this is where it becomes active; Update then carries out the
// descent.
void SprayObject::OnChangeStateLevel(Stage stage, bool) {
  if (stage == Stage::PaintingBox) {
    currentMovedState = MovedState::Active;
    statePaintingStage_ = StatePaintingStage::MoveToStart;
  } else {
    Spawn();
  }
}

}  // namespace rg
