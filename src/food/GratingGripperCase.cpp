#include "food/GratingGripperCase.h"

#include "food/Dish.h"
#include "food/GratedFoodObject.h"
#include "hand/GripPoint.h"
#include "movable/PointRelease.h"

namespace rg {

namespace {

// The dish on `other` or on its parent.
Dish* DishAt(const SceneNode& other) {
  if (auto* dish = other.GetComponent<Dish>()) return dish;
  return other.Parent() ? other.Parent()->GetComponent<Dish>() : nullptr;
}

}  // namespace

bool GratingGripperCase::RefusesRelease(GripPoint&, IMovedObject& current, PointRelease&) {
  // Let go at a release point, the block would report its stage without a stroke grated.
  return dynamic_cast<GratedFoodObject*>(&current) != nullptr;
}

std::optional<bool> GratingGripperCase::MarksRelease(const IMovedObject& current, const PointRelease& release) const {
  const auto* block = dynamic_cast<const GratedFoodObject*>(&current);
  if (!block) return std::nullopt;
  // Never let go at a release point, the block still goes to the dish to be grated: its
  // release point shows where, until the grating has begun there.
  return block->GetState() == GratedFoodObject::State::None && DishAt(release.Node()) != nullptr;
}

bool GratingGripperCase::OnEnter(GripPoint& gripPoint, SceneNode& other) {
  auto* block = dynamic_cast<GratedFoodObject*>(gripPoint.CurrentObject());
  if (!block) return false;
  Dish* dish = DishAt(other);
  if (!dish) return false;
  // Only a block held in the gripper grates; one merely offered beside the dish stays put.
  if (gripPoint.state() == GripPointState::Raise || gripPoint.state() == GripPointState::ReadyToRelease)
    block->StartGrate(gripPoint, gripPoint.GetTarget(), *dish, other);
  return true;
}

std::optional<TapOnCarried> GratingGripperCase::TapWhileCarrying(const GripPoint&, const IMovedObject& current) const {
  // On the way to the dish the button already names the grating that a tap will do there.
  if (const auto* block = dynamic_cast<const GratedFoodObject*>(&current))
    return TapOnCarried{CarriedTap::Grate, block->TakesStroke()};
  return std::nullopt;
}

}  // namespace rg
