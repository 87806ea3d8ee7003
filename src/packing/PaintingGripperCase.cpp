/*
 * Decides by the held object's runtime type where a spray can or a tape roll departs from the
 * gripper's ordinary handling. Other objects get false or an empty optional from these methods.
 * The class stores nothing: it reads the grip's state and the roll's taping progress. Entering a
 * volume sets the grip state, and a later tap query reads that state back.
 */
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
  if (dynamic_cast<const SprayObject*>(&current)) return TapOnCarried{CarriedTap::PutBack, gripPoint.state() == State::Raise};
  if (const auto* roll = dynamic_cast<const ScotchObject*>(&current)) {
    // Ready at the start volume, the roll's tap starts the one taping of the level.
    const bool ready = gripPoint.state() == State::ReadyToRelease &&
                       roll->scotchingState() == ScotchObject::ScotchingState::None;
    return TapOnCarried{CarriedTap::Tape, ready};
  }
  return std::nullopt;
}

// Both the held object and the entered volume must match: a can entering the taping start volume
// changes no state and returns false.
bool PaintingGripperCase::OnEnterCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other) {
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
