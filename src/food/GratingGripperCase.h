#pragma once
#include "hand/GripperCase.h"

namespace rg {

/// The gripper's cases for a block of cheese: carried into the dish it starts grating, and it
/// is never let go at a release point, only by the end of its grating. Every tap over the
/// grater is a stroke. On its way there only the dish's release point is marked.
class GratingGripperCase : public GripperCase {
 public:
  bool RefusesRelease(GripPoint& gripPoint, IMovedObject& current, PointRelease& release) override;
  std::optional<bool> MarksRelease(const IMovedObject& current, const PointRelease& release) const override;
  bool OnEnter(GripPoint& gripPoint, SceneNode& other) override;
  std::optional<TapOnCarried> TapWhileCarrying(const GripPoint& gripPoint, const IMovedObject& current) const override;
};

}  // namespace rg
