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
  _preparedFoods.clear();
  const std::vector<RigidBody*> bodies = Node().GetComponentsInChildren<RigidBody>(true);
  // The first body is the stack's own; the others are its slices.
  for (std::size_t i = 1; i < bodies.size(); ++i) _preparedFoods.emplace_back(bodies[i]);
}

void StackPreparedFoodObject::TryStartRelease(GripPoint&, Target*, GripPointState,
                                              const StateCallback& tryStartReleaseSuccess) {
  Log::Info("TryStartRelease");
  SetActionInteract([tryStartReleaseSuccess] {
    Log::Info("TryStartReleaseAction");
    if (tryStartReleaseSuccess) tryStartReleaseSuccess(GripPointState::Release);
  });
}

void StackPreparedFoodObject::KeepFirstRelease(GripPoint& gripPoint, PointRelease* pointRelease, Target* target,
                                               const Callback& onReleaseListener) {
  if (!_firstRelease) return;
  _firstRelease = false;
  _dish = dish();
  _pointRelease = pointRelease;
  _gripPoint = &gripPoint;
  _target = target;
  _onReleaseListener = onReleaseListener;
}

void StackPreparedFoodObject::OnRelease(GripPoint& gripPoint, PointRelease* pointRelease, Target* target,
                                        const Callback& onReleaseListener) {
  Log::Info("Release");
  KeepFirstRelease(gripPoint, pointRelease, target, onReleaseListener);
  if (target && target->IsAreaHas()) {
    if (!target->IsTargetInArea()) return;
    Log::Info("IsTargetInArea");
  } else {
    Log::Info("Release and AreaHas");
  }
  if (!_isCanRelease) return;
  _isCanRelease = false;
  StartRoutine(Wait::ForSeconds(kDropGap, [self = Ref<StackPreparedFoodObject>(this)] {
    if (!self) return;
    self->_isCanRelease = true;
    if (GripPoint* grip = self->_gripPoint.get()) grip->SetState(GripPointState::ReadyToRelease);
  }));
  DropTopSlice();
  if (_preparedFoods.empty()) ReleaseEmptyStack();
}

void StackPreparedFoodObject::DropTopSlice() {
  // Slices gone from the level (a level-data fault) are skipped rather than dropped.
  while (!_preparedFoods.empty() && !_preparedFoods.back()) _preparedFoods.pop_back();
  if (_preparedFoods.empty()) return;
  RigidBody* slice = _preparedFoods.back().get();
  _preparedFoods.pop_back();
  // The gripper holds the stack on its side; a slice falls flat onto the pile.
  slice->Node().SetRotation(Quat::Identity());
  slice->SetKinematic(false);
  slice->SetUseGravity(true);
  Dish* dish = _dish.get();
  if (!dish) return;
  const Vec3 axis = dish->PileAxis();
  slice->Node().SetPosition(Vec3(axis.x, slice->Node().Position().y, axis.z));
  slice->SetConstraints(slice->Constraints() | kDropConstraints);
  slice->Node().SetParent(&dish->Node(), true);
}

void StackPreparedFoodObject::ReleaseEmptyStack() {
  SetMovedState(MovedState::Inactive);
  ReportStageComplete(TaskForThisObject());
  GripPoint* grip = _gripPoint.get();
  if (!grip) return;
  Callback listener = [kept = _onReleaseListener, self = Ref<StackPreparedFoodObject>(this)] {
    if (kept) kept();
    if (self) Destroy(&self->Node());
  };
  PreparedFoodObject::OnRelease(*grip, _pointRelease.get(), _target.get(), listener);
}

}  // namespace rg
