#pragma once
#include "hand/GripperCase.h"

namespace rg {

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
};

}  // namespace rg
