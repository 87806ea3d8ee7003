#pragma once
#include "hand/GripperCase.h"

namespace rg {

class PreparedFoodObject;
class SceneNode;

/// The gripper's cases for foods: a whole food is let go only on the cutting board, a
/// prepared food never there; over the dish a prepared food is made ready to release with
/// the target in area mode, and the dish's camera area slows the arm and shows the dish.
class FoodGripperCase : public GripperCase {
 public:
  bool OnContactCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other) override;
  bool RefusesRelease(GripPoint& gripPoint, IMovedObject& current, PointRelease& release) override;
  std::optional<bool> MarksRelease(const IMovedObject& current, const PointRelease& release) const override;
  bool OnEnterCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other) override;
  bool OnEnter(GripPoint& gripPoint, SceneNode& other) override;
  bool OnExit(GripPoint& gripPoint, SceneNode& other) override;
  void AfterRelease(GripPoint& gripPoint, IMovedObject& released) override;

 private:
  /// A carried prepared food touching the dish or a part of it: ready to be let go over that
  /// dish, in area mode. Every contact counts, not the entry alone: a food taken on or beside
  /// the dish is carried from inside its volume. False when `other` is no part of a dish.
  static bool OverDish(GripPoint& gripPoint, PreparedFoodObject& food, SceneNode& other);
};

}  // namespace rg
