#pragma once
#include <functional>
#include <vector>

#include "food/PreparedFoodObject.h"
#include "platform/core/Ref.h"

namespace rg {

class Dish;
class GripPoint;
class RigidBody;
class Target;

/// A stack of slices carried like a prepared food. Over the dish each tap drops the top
/// slice; after the last one the stack reports its stage, is let go and removes itself.
class StackPreparedFoodObject : public PreparedFoodObject {
 public:
  /// Seconds after a drop before the next tap may drop another slice.
  static constexpr float kDropGap = 0.2f;

  /// The prepared-food step, then collects the slices (every body below the stack's own).
  void OnAwake() override;
  /// Drops one slice per entry of the gripper's `Release`; the last one lets the stack go.
  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;
  /// Arms the tap that drops the next slice; the gripper keeps its rotation here.
  void TryStartRelease(IGripper& gripPoint, IGripTarget* target, GripPointState currentState,
                       const StateCallback& tryStartReleaseSuccess) override;

  /// The slices still on the stack, bottom first.
  std::vector<Ref<RigidBody>> preparedFoods_;

 private:
  void KeepFirstRelease(GripPoint& gripPoint, PointRelease* pointRelease, Target* target,
                        const Callback& onReleaseListener);
  void DropTopSlice();
  void ReleaseEmptyStack();

  Ref<Dish> dish_;
  // The slices the stack held when it was first let go over the dish.
  int slicesToDrop_ = 0;
  Ref<GripPoint> gripPoint_;
  Ref<PointRelease> pointRelease_;
  Ref<Target> target_;
  Callback onReleaseListener_;
  bool firstRelease_ = true;
  bool isCanRelease_ = true;
};

}  // namespace rg
