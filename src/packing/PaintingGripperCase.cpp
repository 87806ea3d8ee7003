#include "packing/PaintingGripperCase.h"

#include "hand/GripPoint.h"
#include "packing/ScotchObject.h"
#include "packing/SprayObject.h"
#include "platform/scene/SceneNode.h"

namespace rg {

bool PaintingGripperCase::NotesOfferWhileBusy(const IMovedObject& current) const {
  return dynamic_cast<const SprayObject*>(&current) != nullptr;
}

bool PaintingGripperCase::RefusesRelease(GripPoint&, IMovedObject& current, PointRelease&) {
  return dynamic_cast<SprayObject*>(&current) || dynamic_cast<ScotchObject*>(&current);
}

std::optional<bool> PaintingGripperCase::MarksRelease(const IMovedObject& current, const PointRelease&) const {
  // A can goes to its spray group and a roll to its start, never to a release point.
  if (dynamic_cast<const SprayObject*>(&current) || dynamic_cast<const ScotchObject*>(&current)) return false;
  // Empty is not the same as false: false rules the release point out for a can or a roll, empty
  // gives no verdict on other objects.
  return std::nullopt;
}

std::optional<TapOnCarried> PaintingGripperCase::TapWhileCarrying(const GripPoint& gripPoint,
                                                                  const IMovedObject& current) const {
  using State = GripPointState;
  if (dynamic_cast<const SprayObject*>(&current))
    return TapOnCarried{CarriedTap::PutBack, gripPoint.state() == State::Raise};
  if (const auto* roll = dynamic_cast<const ScotchObject*>(&current)) {
    // Ready at the start volume over a painted box, the roll's tap starts the one taping of
    // the level; any other tap while it is carried puts it back.
    if (roll->scotchingState() != ScotchObject::ScotchingState::None) return TapOnCarried{CarriedTap::Tape, false};
    const bool carried = gripPoint.state() == State::Raise || gripPoint.state() == State::ReadyToRelease;
    if (gripPoint.state() == State::ReadyToRelease && roll->CanTape()) return TapOnCarried{CarriedTap::Tape, true};
    return TapOnCarried{CarriedTap::PutBack, carried};
  }
  return std::nullopt;
}

bool PaintingGripperCase::LeavesPlace(const GripPoint&, const IMovedObject& current, SceneNode& other) const {
  // A roll carried off its start volume before taping is just carried again.
  const auto* roll = dynamic_cast<const ScotchObject*>(&current);
  return roll && roll->scotchingState() == ScotchObject::ScotchingState::None && other.GetComponent<PointStartScotch>();
}

bool PaintingGripperCase::OnEnterCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other) {
  // Only what is carried: a can about to be taken from the rack is not put back in it.
  if (gripPoint.state() != GripPoint::State::Raise) return false;
  if (dynamic_cast<SprayObject*>(&current) && other.GetComponent<SprayGroup>()) {
    gripPoint.SetState(GripPoint::State::Release);
    return true;
  }
  if (dynamic_cast<ScotchObject*>(&current) && other.GetComponent<PointStartScotch>()) {
    gripPoint.SetState(GripPoint::State::ReadyToRelease);
    return true;
  }
  return false;
}

}  // namespace rg
