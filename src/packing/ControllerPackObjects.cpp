/*
 * Gathers the level's movable objects once on waking, then drives them from stage changes. Cans
 * and tape rolls are handled on every stage, while filling and closing act on the items to be
 * packed, which are picked out by excluding the bag, the cans and the rolls. The finish only
 * checks the result and changes nothing.
 */
#include "packing/ControllerPackObjects.h"

#include "level_flow/ChangeStateLevelUtils.h"
#include "movable/ContainerSoftBalls.h"
#include "movable/ContainerSoftBallsObject.h"
#include "movable/MovedObject.h"
#include "packing/PackedBoxFault.h"
#include "packing/ScotchObject.h"
#include "packing/SprayObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {
constexpr float kShrinkSeconds = 0.5f;
}  // namespace

void ControllerPackObjects::Awake() {
  if (Scene* scene = GetScene()) SceneSingleton<ControllerPackObjects>::Register(*scene, this);
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
  const auto found = Node().GetComponentsInChildren<MovedObject>(true);
  packObjects.assign(found.begin(), found.end());
  const auto sprays = Node().GetComponentsInChildren<SprayObject>(true);
  sprayObjects.assign(sprays.begin(), sprays.end());
  containerSoftBallsObject = Node().GetComponentInChildren<ContainerSoftBallsObject>(true);
  const auto rolls = Node().GetComponentsInChildren<ScotchObject>(true);
  scotchObjects.assign(rolls.begin(), rolls.end());
  // Comes after the object list is filled, because the search for the bag runs over it.
  containerSoftBalls = GetContainerSoftBalls();
}

ContainerSoftBalls* ControllerPackObjects::GetContainerSoftBalls() {
  // A bag already known returns here, so the ball count is copied only when the search finds one;
  // a bag given in the level data leaves the count as it was set.
  if (containerSoftBalls) return containerSoftBalls.get();
  for (const auto& object : packObjects)
    if (auto* bag = dynamic_cast<ContainerSoftBalls*>(object.get())) {
      numberSoftBalls = bag->GetNumberSoftBall();
      return bag;
    }
  return nullptr;
}

bool ControllerPackObjects::IsPackObject(const MovedObject& movedObject) {
  return !dynamic_cast<const ContainerSoftBalls*>(&movedObject) && !dynamic_cast<const SprayObject*>(&movedObject) &&
         !dynamic_cast<const ScotchObject*>(&movedObject);
}

void ControllerPackObjects::OnChangeStateLevel(Stage stage, bool) {
  for (const auto& can : sprayObjects)
    if (SprayObject* spray = can.get()) {
      // Painting activates the cans and sends them to their start; every other stage spawns them
      // again.
      if (stage == Stage::PaintingBox) {
        spray->currentMovedState = MovedState::Active;
        spray->SetStatePaintingStage(StatePaintingStage::MoveToStart);
      } else {
        spray->Spawn();
      }
    }
  for (const auto& roll : scotchObjects)
    if (ScotchObject* scotch = roll.get()) scotch->OnChangeStateLevel(stage, false);
  if (stage == Stage::FillingBox) StartFilling();
  if (stage == Stage::ClosingBox) StartClosing();
  if (stage == Stage::Finish) CheckPackedBox();
}

void ControllerPackObjects::CheckPackedBox() const {
  // Every stage of packing waits for its part of the box to be right: a fault here is a bug.
  const Scene* scene = GetScene();
  const std::string fault = scene ? PackedBoxFault(*scene) : std::string();
  if (!fault.empty()) Log::Error("The packed box is not what the level asks at its end: " + fault);
}

void ControllerPackObjects::StartFilling() {
  if (ContainerSoftBallsObject* rig = containerSoftBallsObject.get()) rig->Enable();
  // References are tested on each pass, as an object may be gone since the list was made.
  for (const auto& object : packObjects)
    if (object && IsPackObject(*object)) object->Spawn();
}

void ControllerPackObjects::StartClosing() {
  if (ContainerSoftBallsObject* rig = containerSoftBallsObject.get()) rig->Disable();
  for (const auto& object : packObjects) {
    MovedObject* item = object.get();
    // Only items still Active are shrunk; any other state leaves the item as it is.
    if (!item || !IsPackObject(*item) || item->currentMovedState != MovedState::Active) continue;
    Tweens::Scale(&item->Node(), 0.0f, kShrinkSeconds);
    // The collider goes off at once, so the item can't be touched during the half second it takes
    // to shrink.
    if (Collider* collider = item->Node().GetComponent<Collider>()) collider->SetEnabled(false);
  }
}

}  // namespace rg
