/*
 * Lets a carried stack go one slice at a time, using the release step of the gripper as the
 * trigger. TryStartRelease arms a tap that asks for the `Release` state, and OnRelease then drops
 * the top slice and, after a short gap, sends the gripper back to `ReadyToRelease` for the next
 * tap. The first OnRelease fixes the total and the parts that the end needs. When the list is
 * empty, the stack reports its stage and goes through the ordinary prepared-food release.
 */
#include "food/StackPreparedFoodObject.h"

#include "common/Wait.h"
#include "food/Dish.h"
#include "hand/GripPoint.h"
#include "hand/Target.h"
#include "movable/PointRelease.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void StackPreparedFoodObject::OnAwake() {
  PreparedFoodObject::OnAwake();
  preparedFoods_.clear();
  const std::vector<RigidBody*> bodies = Node().GetComponentsInChildren<RigidBody>(true);
  // The first body is the stack's own; the others are its slices.
  for (std::size_t i = 1; i < bodies.size(); ++i) preparedFoods_.emplace_back(bodies[i]);
}

void StackPreparedFoodObject::TryStartRelease(IGripper&, IGripTarget*, GripPointState,
                                              const StateCallback& tryStartReleaseSuccess) {
  Log::Info("TryStartRelease");
  SetActionInteract([tryStartReleaseSuccess] {
    Log::Info("TryStartReleaseAction");
    if (tryStartReleaseSuccess) tryStartReleaseSuccess(GripPointState::Release);
  });
}

void StackPreparedFoodObject::KeepFirstRelease(GripPoint& gripPoint, PointRelease* pointRelease, Target* target,
                                               const Callback& onReleaseListener) {
  // Later releases must not come past here: the total would shrink with the list and the progress
  // would be counted from the wrong start.
  if (!firstRelease_) return;
  firstRelease_ = false;
  slicesToDrop_ = static_cast<int>(preparedFoods_.size());
  dish_ = dish();
  pointRelease_ = pointRelease;
  gripPoint_ = &gripPoint;
  target_ = target;
  onReleaseListener_ = onReleaseListener;
}

void StackPreparedFoodObject::OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                                        const Callback& onReleaseListener) {
  Log::Info("Release");
  Target* steered = Target::Of(target);
  KeepFirstRelease(GripPoint::Of(gripPoint), pointRelease, steered, onReleaseListener);
  if (steered && steered->IsAreaHas()) {
    // Outside the area nothing drops, though the data of the first release is already kept.
    if (!steered->IsTargetInArea()) return;
    Log::Info("IsTargetInArea");
  } else {
    Log::Info("Release and AreaHas");
  }
  if (!isCanRelease_) return;
  isCanRelease_ = false;
  StartRoutine(Wait::ForSeconds(kDropGap, [self = Ref<StackPreparedFoodObject>(this)] {
    if (!self) return;
    self->isCanRelease_ = true;
    if (GripPoint* grip = self->gripPoint_.get()) grip->SetState(GripPointState::ReadyToRelease);
  }));
  DropTopSlice();
  // With 4 slices the first drop leaves 3 and reports 1 of 4. Skipped slices count as dropped too,
  // so the progress still reaches the total.
  ReportProgress(slicesToDrop_ - static_cast<int>(preparedFoods_.size()), slicesToDrop_);
  if (preparedFoods_.empty()) ReleaseEmptyStack();
}

void StackPreparedFoodObject::DropTopSlice() {
  // Slices gone from the level (a level-data fault) are skipped rather than dropped.
  while (!preparedFoods_.empty() && !preparedFoods_.back()) preparedFoods_.pop_back();
  if (preparedFoods_.empty()) return;
  RigidBody* slice = preparedFoods_.back().get();
  preparedFoods_.pop_back();
  // The gripper holds the stack on its side; a slice falls flat onto the pile.
  slice->Node().SetRotation(Quat::Identity());
  slice->SetKinematic(false);
  slice->SetUseGravity(true);
  Dish* dish = dish_.get();
  if (!dish) return;
  const Vec3 axis = dish->PileAxis();
  // Only x and z move to the pile's axis; the height stays, so the slice falls from where it was
  // held.
  slice->Node().SetPosition(Vec3(axis.x, slice->Node().Position().y, axis.z));
  slice->SetConstraints(slice->Constraints() | kDropConstraints);
  // Under the dish the slice is no longer part of the stack's node, which is destroyed at the end.
  slice->Node().SetParent(&dish->Node(), true);
}

void StackPreparedFoodObject::ReleaseEmptyStack() {
  SetMovedState(MovedState::Inactive);
  ReportStageComplete(TaskForThisObject());
  GripPoint* grip = gripPoint_.get();
  if (!grip) return;
  // The kept listener runs before the node is destroyed, so the gripper's release is finished
  // while the stack still exists.
  Callback listener = [kept = onReleaseListener_, self = Ref<StackPreparedFoodObject>(this)] {
    if (kept) kept();
    if (self) Destroy(&self->Node());
  };
  // Named with its class, since a plain call would come back to this class's own OnRelease.
  PreparedFoodObject::OnRelease(*grip, pointRelease_.get(), target_.get(), listener);
}

}  // namespace rg
