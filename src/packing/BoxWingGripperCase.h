#pragma once
#include "hand/GripperCase.h"

namespace rg {

/// The gripper's rules for box wings: it may take a wing although a wing is not a movable
/// object, while the box is being closed it offers itself only wings of its own parity, and
/// it forgets a wing offered but not taken once the wing leaves its volume.
class BoxWingGripperCase : public GripperCase {
 public:
  bool TakesObject(const IMovedObject& object) const override;
  bool OnContactOffer(GripPoint& gripPoint, SceneNode& other) override;
  bool OnExit(GripPoint& gripPoint, SceneNode& other) override;
};

}  // namespace rg
