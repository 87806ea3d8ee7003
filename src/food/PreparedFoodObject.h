#pragma once
#include "food/FoodObject.h"
#include "platform/core/Ref.h"

namespace rg {

class ControllerPanelsMoving;
class Dish;
class GroupPreparedFoods;

/// A food that goes onto the dish: a bun, a cutlet, a cheese slice, a slice from the board.
/// Grabbed, it lifts the table panel above the pile; let go over the dish once the target
/// shows the release area, it joins the pile, completes its stage and freezes a second later.
class PreparedFoodObject : public FoodObject {
 public:
  /// Seconds after landing on the pile until the food is frozen in place.
  static constexpr float kFreezeDelay = 1.0f;

  /// The food step, then the mesh's node onto "PackObjectWithShadow"; finds the panels and
  /// the group.
  void OnAwake() override;
  void OnRelease(GripPoint& gripPoint, PointRelease* pointRelease, Target* target,
                 const Callback& onReleaseListener) override;
  void OnGrab(SceneNode& parentTransform, Target* target, Vec3 positionStartGrab) override;

  /// The dish under the gripper while the food is held; set and cleared by the gripper.
  Dish* dish() const;
  void SetDish(Dish* dish);

 protected:
  /// Puts the node of the food's mesh on the physics layer `layerName`.
  void SetMeshLayer(const char* layerName);

 private:
  Ref<Dish> _dish;
  Ref<ControllerPanelsMoving> _controllerPanelsMoving;
  Ref<GroupPreparedFoods> _groupPreparedFoods;
};

}  // namespace rg
