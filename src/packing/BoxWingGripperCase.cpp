/*
 * Decides by component type and parity how the gripper treats a wing that touches or leaves it,
 * keeping no state of its own.
 */
#include "packing/BoxWingGripperCase.h"

#include "hand/GripPoint.h"
#include "packing/BoxWing.h"
#include "platform/scene/SceneNode.h"

namespace rg {

bool BoxWingGripperCase::TakesObject(const IMovedObject& object) const {
  return dynamic_cast<const BoxWing*>(&object) != nullptr;
}

bool BoxWingGripperCase::OnContactOffer(GripPoint& gripPoint, SceneNode& other) {
  if (gripPoint.GetStage() != ControllerScene::Stage::ClosingBox) return false;
  BoxWing* wing = other.GetComponent<BoxWing>();
  if (!wing) return false;
  // A wing of the wrong parity still returns true; it just isn't offered.
  if (wing->numberParity == gripPoint.numberParity()) gripPoint.ReadyToGrab(wing);
  return true;
}

bool BoxWingGripperCase::OnExit(GripPoint& gripPoint, SceneNode& other) {
  BoxWing* wing = other.GetComponent<BoxWing>();
  // Another wing leaving must not cancel the current offer.
  if (!wing || gripPoint.CurrentObject() != wing) return false;
  gripPoint.DropOffer();
  return true;
}

}  // namespace rg
