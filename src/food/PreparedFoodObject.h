#pragma once
#include "platform/math/Vec2.h"
#include "food/FoodObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"

namespace rg {

class ControllerPanelsMoving;
class Dish;
class GroupPreparedFoods;

/// A food that goes onto the dish: a bun, a cutlet, a cheese slice, a slice from the board.
/// Grabbed, it lifts the table panel above the pile; let go over the dish once the target
/// shows the release area, it drops onto the pile's axis, and a second later, come to rest
/// on the pile, it freezes, joins the pile and completes its stage. A food that did not land
/// on the pile, or was let go away from the dish, is back in play at its start instead.
class PreparedFoodObject : public FoodObject {
 public:
  /// Seconds after the release until the food is judged on the pile and frozen in place.
  static constexpr float kFreezeDelay = 1.0f;
  /// What holds a food dropped onto the pile on its way: straight down, level.
  static constexpr RigidbodyConstraints kDropConstraints = RigidbodyConstraints::FreezePositionX |
                                                           RigidbodyConstraints::FreezePositionZ |
                                                           RigidbodyConstraints::FreezeRotation;

  /// The food step, then the mesh's node onto "PackObjectWithShadow"; finds the panels and
  /// the group.
  void OnAwake() override;
  void OnRelease(IGripper& gripPoint, PointRelease* pointRelease, IGripTarget* target,
                 const Callback& onReleaseListener) override;
  void OnGrab(SceneNode& parentTransform, IGripTarget* target, Vec3 positionStartGrab) override;

  /// The dish under the gripper while the food is held; set and cleared by the gripper.
  Dish* dish() const;
  void SetDish(Dish* dish);

  /// Where on the dish the food lands: this far from the pile's axis in x and z. Zero piles
  /// it up; toppings laid side by side on a pizza each take a spot of their own.
  Vec2 placeOffset;

 protected:
  /// Puts the node of the food's mesh on the physics layer `layerName`.
  void SetMeshLayer(const char* layerName);
  /// Moves the food level onto the vertical line through `axis`.
  void AlignOver(Vec3 axis);

 private:
  /// A second after the release over `dish`: placed when it lies on the pile, else back.
  void Land(Dish* dish);

  Ref<Dish> dish_;
  RigidbodyConstraints freeConstraints_ = RigidbodyConstraints::None;
  Ref<ControllerPanelsMoving> controllerPanelsMoving_;
  Ref<GroupPreparedFoods> groupPreparedFoods_;
};

}  // namespace rg
