#pragma once
#include "hand/GripperCase.h"

namespace rg {

/// The gripper's cases for the seasoning jar: carried into the dish's volume it starts
/// pouring, it is let go only at its own place, and carrying it into or out of that place
/// makes the gripper ready to let go or takes that back.
class JarGripperCase : public GripperCase {
 public:
  bool RefusesRelease(GripPoint& gripPoint, IMovedObject& current, PointRelease& release) override;
  std::optional<bool> MarksRelease(const IMovedObject& current, const PointRelease& release) const override;
  bool OnEnterCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other) override;
  bool OnEnter(GripPoint& gripPoint, SceneNode& other) override;
  bool LeavesPlace(const GripPoint& gripPoint, const IMovedObject& current, SceneNode& other) const override;
};

}  // namespace rg
