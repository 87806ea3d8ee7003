#include "food/JarGripperCase.h"

#include "food/Dish.h"
#include "food/JarPlace.h"
#include "food/JarSeasonings.h"
#include "hand/GripPoint.h"

namespace rg {

namespace {

// The gripper holds its object (grabbed and not yet let go): a jar being taken beside its
// place or the dish is not sent to a release or a pouring it never had.
bool Carries(const GripPoint& gripPoint) {
  const GripPointState state = gripPoint.state();
  return state == GripPointState::Raise || state == GripPointState::ReadyToRelease;
}

Dish* DishAt(SceneNode& other) {
  if (auto* dish = other.GetComponent<Dish>()) return dish;
  return other.Parent() ? other.Parent()->GetComponent<Dish>() : nullptr;
}

}  // namespace

bool JarGripperCase::RefusesRelease(GripPoint&, IMovedObject& current, PointRelease&) {
  // The jar goes back to its place whatever it is let go over; it is let go only there.
  return dynamic_cast<JarSeasonings*>(&current) != nullptr;
}

std::optional<bool> JarGripperCase::MarksRelease(const IMovedObject& current, const PointRelease&) const {
  if (dynamic_cast<const JarSeasonings*>(&current)) return false;
  return std::nullopt;
}

bool JarGripperCase::OnEnterCarrying(GripPoint& gripPoint, IMovedObject& current, SceneNode& other) {
  if (!dynamic_cast<JarSeasonings*>(&current) || !other.GetComponent<JarPlace>()) return false;
  if (Carries(gripPoint)) gripPoint.SetState(GripPointState::ReadyToRelease);
  return true;
}

bool JarGripperCase::OnEnter(GripPoint& gripPoint, SceneNode& other) {
  auto* jar = dynamic_cast<JarSeasonings*>(gripPoint.CurrentObject());
  if (!jar) return false;
  Dish* dish = DishAt(other);
  if (!dish) return false;
  if (Carries(gripPoint)) jar->StartPour(gripPoint, gripPoint.GetTarget(), dish, other);
  return true;
}

bool JarGripperCase::LeavesPlace(const GripPoint&, const IMovedObject& current, SceneNode& other) const {
  return dynamic_cast<const JarSeasonings*>(&current) && other.GetComponent<JarPlace>();
}

}  // namespace rg
