#pragma once
#include "hand/GripperCase.h"

namespace rg {

/// The gripper's rules for spray cans and tape rolls: neither is let go on a release point;
/// a can carried into its rack is let go there, a roll carried into the taping start volume
/// is made ready to tape; an offer while a can is held writes "Maybe SPRAY". A tap puts a
/// raised can back in its rack and starts the taping of a roll made ready to tape over a
/// painted box; any other tap while a roll is carried puts it back, and a roll carried off
/// the start volume before taping is carried again.
class PaintingGripperCase : public GripperCase {
 public:
  bool NotesOfferWhileBusy(const IMovedObject& current) const override;
  bool RefusesRelease(GripPoint& gripPoint, IMovedObject& current, PointRelease& release) override;
  std::optional<bool> MarksRelease(const IMovedObject& current, const PointRelease& release) const override;
  std::optional<TapOnCarried> TapWhileCarrying(const GripPoint& gripPoint, const IMovedObject& current) const override;
  bool OnEnterCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other) override;
  bool LeavesPlace(const GripPoint& gripPoint, const IMovedObject& current, SceneNode& other) const override;
};

}  // namespace rg
