/*
 * Carries a food through the gripper: the grab hangs it, the raise turns the gripper to a holding
 * angle chosen at creation, and the release hands it to a release point and wakes its physics.
 * Grab, raise and release all use the same holding rotation, so rotationEuler must stay unchanged
 * while the food is held. Finished stages go to the installed action, single steps to a listener
 * found in the scene.
 */
#include "food/FoodObject.h"

#include "common/FindListener.h"
#include "food/IFoodProgressListener.h"
#include "hand/GripPoint.h"
#include "movable/PointRelease.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"

namespace rg {

void FoodObject::OnAwake() {
  meshRenderer_ = Node().GetComponentInChildren<MeshRenderer>();
  const float y = isRandomRotate ? static_cast<float>(Random::Range(70, 110)) : 90.0f;
  rotationEuler = Vec3(90.0f, y, 0.0f);
}

void FoodObject::SetTaskAndActionNextStage(Stage task, StageCompleteAction nextStage) {
  SetTaskForThisObject(task);
  stageComplete_ = std::move(nextStage);
}

void FoodObject::ReportStageComplete(Stage stage, const std::vector<Ref<FoodObject>>& newFoods) {
  // A copy: the registry may install a new action on this food while reporting.
  if (StageCompleteAction report = stageComplete_) report(stage, *this, newFoods);
}

void FoodObject::ReportProgress(int done, int total) {
  // The search is repeated with each report until a listener is found, then the reference is kept;
  // with none the report is dropped.
  if (!progressListener_) progressListener_ = FindListener<IFoodProgressListener>(GetScene());
  if (IFoodProgressListener* listener = progressListener_.get())
    listener->OnFoodProgress(TaskForThisObject(), done, total);
}

float FoodObject::SmoothingShare(float ratePerSecond) {
  // At a rate of 10 and 60 fps the share is 10/60, about 0.167 a frame.
  constexpr float kFrameAt60 = 1.0f / 60.0f;
  return Mathf::FrameShare(ratePerSecond * kFrameAt60, Time::DeltaTime());
}

void FoodObject::Raise(IGripper& gripPoint, IGripTarget*) {
  SceneNode& grip = gripPoint.GripperNode();
  const Quat holding = HoldingRotation();
  // A grip 90 degrees off turns by about 15 in one frame at 60 fps. Under 5 degrees it snaps, and
  // the cleared flag makes later calls set the angle at once.
  if (isOneLookedInRaise_ && Quat::Angle(grip.Rotation(), holding) >= 5.0f) {
    grip.SetRotation(Quat::Slerp(grip.Rotation(), holding, SmoothingShare(10.0f)));
    return;
  }
  isOneLookedInRaise_ = false;
  grip.SetRotation(holding);
}

void FoodObject::OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) {
  const Quat lying = Node().Rotation();
  MovedObject::OnGrab(parentTransform, target, positionStartGrab);
  // The gripper may take the food from any side; held at the holding angle it would turn
  // the food with it (a bun on its edge). Hanging it relative to the holding angle keeps it
  // level however it was approached.
  Node().SetLocalRotation(Quat::Inverse(HoldingRotation()) * lying);
}

void FoodObject::TryStartRelease(IGripper& gripPoint, IGripTarget* target, GripPointState currentState,
                                 const StateCallback& tryStartReleaseSuccess) {
  // The release can start before the turn in Raise is over. Snapping to the holding angle gives
  // the food the world rotation it had when OnGrab hung it.
  gripPoint.GripperNode().SetRotation(HoldingRotation());
  MovedObject::TryStartRelease(gripPoint, target, currentState, tryStartReleaseSuccess);
}

Collider* FoodObject::ReleaseCollider() const {
  if (auto* mesh = Node().GetComponentInChildren<MeshCollider>()) return mesh;
  return GetCollider();
}

void FoodObject::OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget*,
                           const Callback& onReleaseListener) {
  SetMovedState(MovedState::Inactive);
  // Without a release point the collider and body stay as they are, yet the food still goes
  // Inactive and the callback still runs.
  if (pointRelease) {
    pointRelease->AddObject(*this);
    // A trigger does not collide, so with the flag left on the food would fall through what lies
    // below.
    if (Collider* collider = ReleaseCollider()) collider->SetTrigger(false);
    if (RigidBody* body = rigidbody.get()) {
      body->SetUseGravity(true);
      body->SetKinematic(false);
    }
  }
  Tweens::LocalRotate(&gripPoint.GripperNode(), Vec3::Zero(), 0.5f);
  if (onReleaseListener) onReleaseListener();
}

}  // namespace rg
